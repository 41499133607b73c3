// RFC 4180 records through libcsv in its strict mode (see csv.h), read in
// pieces with the memory of a field bounded.
#include "transfer/csv.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>

namespace transfer {
namespace {

// libcsv takes blanks and tabs at the ends of an unquoted field for padding;
// in RFC 4180 they are part of the field.
int NoSpaces(unsigned char) {
  return 0;
}

// libcsv grows the buffer of the field it reads through this: a field past
// the limit is refused its memory, and the parse stops with CSV_ENOMEM.
void* BoundedRealloc(void* block, size_t size) {
  if (size > kMostCsvFieldBytes + 1) return nullptr;
  return std::realloc(block, size);
}

}  // namespace

struct CsvReader::Impl {
  csv_parser parser{};
  bool ready = false;
  bool failed = false;
  bool started = false;  // past a byte-order mark
  std::string start;     // the first bytes, while they may be a byte-order mark
  std::vector<CsvRecord>* records = nullptr;
  unsigned completed = 0;
  CsvRecord current;
  bool tooMany = false;  // a record with more fields than kMostCsvFields
  bool tooLong = false;  // a field longer than kMostCsvFieldBytes

  static void OnField(void* bytes, size_t length, void* data) {
    auto* impl = static_cast<Impl*>(data);
    if (impl->tooMany) return;
    if (length > kMostCsvFieldBytes) {
      impl->tooLong = true;
      return;
    }
    if (impl->current.fields.size() == kMostCsvFields) {
      impl->tooMany = true;
      return;
    }
    impl->current.fields.emplace_back(static_cast<const char*>(bytes), length);
  }

  static void OnRecordEnd(int, void* data) {
    auto* impl = static_cast<Impl*>(data);
    if (impl->tooMany || impl->tooLong) return;
    impl->current.row = ++impl->completed;
    impl->records->push_back(std::move(impl->current));
    impl->current = CsvRecord{};
  }

  unsigned Row() const { return completed + 1; }
  unsigned Column() const { return static_cast<unsigned>(current.fields.size() + 1); }

  bool Fail(CsvError& error, std::string message) {
    failed = true;
    error = CsvError{Row(), Column(), std::move(message)};
    return false;
  }

  // Stops at the first fault the parse or the limits found.
  bool Check(CsvError& error) {
    if (tooLong) {
      return Fail(error, "a value longer than " + std::to_string(kMostCsvFieldBytes) + " bytes");
    }
    if (tooMany) {
      return Fail(error, "a row of more than " + std::to_string(kMostCsvFields) + " values");
    }
    const int status = csv_error(&parser);
    if (status == CSV_ENOMEM) {
      return Fail(error, "a value longer than " + std::to_string(kMostCsvFieldBytes) + " bytes");
    }
    if (status == CSV_EPARSE) {
      return Fail(error,
                  "a quote inside a field that does not start with one, or text after a closing "
                  "quote");
    }
    if (status != 0) return Fail(error, csv_strerror(status));
    return true;
  }

  bool Parse(std::string_view piece, CsvError& error) {
    while (!piece.empty()) {
      // A NUL byte ends the reading where it is: what holds one is not text.
      const size_t nul = piece.find('\0');
      const std::string_view text = piece.substr(0, nul);
      const size_t parsed =
          csv_parse(&parser, text.data(), text.size(), OnField, OnRecordEnd, this);
      if (!Check(error)) return false;
      if (parsed < text.size()) return Fail(error, csv_strerror(csv_error(&parser)));
      if (nul != std::string_view::npos) return Fail(error, "a NUL byte: this is not a text file");
      piece.remove_prefix(text.size());
    }
    return true;
  }
};

CsvReader::CsvReader() : impl_(std::make_unique<Impl>()) {
  impl_->ready = csv_init(&impl_->parser, CSV_STRICT | CSV_STRICT_FINI) == 0;
  if (impl_->ready) {
    csv_set_space_func(&impl_->parser, NoSpaces);
    csv_set_realloc_func(&impl_->parser, BoundedRealloc);
  }
}

CsvReader::~CsvReader() {
  if (impl_->ready) csv_free(&impl_->parser);
}

bool CsvReader::Read(std::string_view piece, std::vector<CsvRecord>& records, CsvError& error) {
  Impl& impl = *impl_;
  if (impl.failed) return false;
  if (!impl.ready) return impl.Fail(error, "out of memory");
  impl.records = &records;
  if (!impl.started) {
    // The mark may come in more than one piece.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const size_t take = std::min(piece.size(), kMark.size() - impl.start.size());
    impl.start.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (impl.start.size() < kMark.size() && kMark.substr(0, impl.start.size()) == impl.start)
      return true;
    impl.started = true;
    if (impl.start != kMark && !impl.Parse(impl.start, error)) return false;
  }
  return impl.Parse(piece, error);
}

bool CsvReader::Finish(std::vector<CsvRecord>& records, CsvError& error) {
  Impl& impl = *impl_;
  if (impl.failed) return false;
  if (!impl.ready) return impl.Fail(error, "out of memory");
  impl.records = &records;
  if (!impl.started) {
    impl.started = true;
    if (!impl.Parse(impl.start, error)) return false;
  }
  if (csv_fini(&impl.parser, Impl::OnField, Impl::OnRecordEnd, &impl) != 0) {
    return impl.Fail(error, "a quoted field is not closed before the end of the file");
  }
  return impl.Check(error);
}

bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  records.clear();
  CsvReader reader;
  return reader.Read(text, records, error) && reader.Finish(records, error);
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}

}  // namespace transfer
