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
  char delimiter = ',';
  bool decided = true;  // the delimiter is known
  std::string head;     // the text of the first line, while it is looked at
  size_t headScanned = 0;
  bool headQuoted = false;
  size_t commas = 0;
  size_t semicolons = 0;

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

  // The first line is held until its end (or as much of it as a header can
  // sensibly be) and its separators counted; then it is read with the
  // separator it uses, and so is the rest.
  static constexpr size_t kMostHeadBytes = 256 * 1024;

  bool Feed(std::string_view piece, CsvError& error) {
    if (decided) return Parse(piece, error);
    head.append(piece);
    bool ended = false;
    for (; headScanned < head.size() && !ended; ++headScanned) {
      const char c = head[headScanned];
      if (c == '"') {
        headQuoted = !headQuoted;
      } else if (!headQuoted) {
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
        // A line end ends the header, but an empty line before it does not.
        if ((c == '\n' || c == '\r') && commas + semicolons > 0) ended = true;
      }
    }
    if (!ended && head.size() < kMostHeadBytes) return true;
    return Decide(error);
  }

  bool Decide(CsvError& error) {
    decided = true;
    delimiter = semicolons > commas ? ';' : ',';
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    const std::string text = std::move(head);
    head.clear();
    return Parse(text, error);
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

CsvReader::CsvReader(char delimiter) : impl_(std::make_unique<Impl>()) {
  impl_->ready = csv_init(&impl_->parser, CSV_STRICT | CSV_STRICT_FINI) == 0;
  impl_->decided = delimiter != kDetectDelimiter;
  impl_->delimiter = impl_->decided ? delimiter : ',';
  if (impl_->ready) {
    csv_set_space_func(&impl_->parser, NoSpaces);
    csv_set_realloc_func(&impl_->parser, BoundedRealloc);
    csv_set_delim(&impl_->parser, static_cast<unsigned char>(impl_->delimiter));
  }
}

char CsvReader::Delimiter() const {
  return impl_->delimiter;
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
    if (impl.start != kMark && !impl.Feed(impl.start, error)) return false;
  }
  return impl.Feed(piece, error);
}

bool CsvReader::Finish(std::vector<CsvRecord>& records, CsvError& error) {
  Impl& impl = *impl_;
  if (impl.failed) return false;
  if (!impl.ready) return impl.Fail(error, "out of memory");
  impl.records = &records;
  if (!impl.started) {
    impl.started = true;
    if (!impl.Feed(impl.start, error)) return false;
  }
  if (!impl.decided && !impl.Decide(error)) return false;
  if (csv_fini(&impl.parser, Impl::OnField, Impl::OnRecordEnd, &impl) != 0) {
    return impl.Fail(error, "a quoted field is not closed before the end of the file");
  }
  return impl.Check(error);
}

bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error,
             char delimiter) {
  records.clear();
  CsvReader reader(delimiter);
  return reader.Read(text, records, error) && reader.Finish(records, error);
}

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (size_t at = 0;;) {
    const size_t quote = field.find('"', at);
    out += field.substr(at, quote == std::string_view::npos ? quote : quote + 1 - at);
    if (quote == std::string_view::npos) break;
    out += '"';
    at = quote + 1;
  }
  out += '"';
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    AppendCsvField(line, fields[i]);
  }
  line += "\r\n";
  return line;
}

}  // namespace transfer
