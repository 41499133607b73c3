// RFC 4180 records through libcsv in its strict mode (see csv.h).
#include "transfer/csv.h"

#include <csv.h>

namespace transfer {
namespace {

// libcsv takes blanks and tabs at the ends of an unquoted field for padding;
// in RFC 4180 they are part of the field.
int NoSpaces(unsigned char) {
  return 0;
}

// Handed to the libcsv callbacks as their data pointer; current collects fields until its record
// ends.
struct Reading {
  std::vector<CsvRecord>* records;
  CsvRecord current;
};

void OnField(void* bytes, size_t length, void* data) {
  auto* reading = static_cast<Reading*>(data);
  // The length is passed on, so a field containing nul bytes is kept whole.
  reading->current.fields.emplace_back(static_cast<const char*>(bytes), length);
}

void OnRecordEnd(int, void* data) {
  auto* reading = static_cast<Reading*>(data);
  // Rows count records from 1, not lines of text, so a line break inside a quoted field does not
  // raise the number.
  reading->current.row = static_cast<unsigned>(reading->records->size() + 1);
  reading->records->push_back(std::move(reading->current));
  reading->current = CsvRecord{};
}

// Owns the parser for the length of one read.
class Parser {
 public:
  Parser() {
    // CSV_STRICT makes misplaced quotes an error, and CSV_STRICT_FINI makes csv_fini fail on a
    // quoted field left open.
    ok_ = csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) == 0;
    if (ok_) csv_set_space_func(&parser_, NoSpaces);
  }
  ~Parser() {
    if (ok_) csv_free(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  bool ok() const { return ok_; }
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
  bool ok_ = false;
};

}  // namespace

// On failure, records keeps the complete records read before the fault.
bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error) {
  records.clear();
  // A UTF-8 byte order mark would otherwise become part of the first field.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser parser;
  if (!parser.ok()) {
    error = CsvError{1, 1, "out of memory"};
    return false;
  }
  Reading reading{&records, {}};
  const size_t parsed =
      csv_parse(parser.get(), text.data(), text.size(), OnField, OnRecordEnd, &reading);
  // csv_parse stops early on an error, so a short count signals a fault.
  const bool fault = parsed < text.size() || csv_error(parser.get()) != 0;
  // Taken before csv_fini, whose callbacks can add a field and a record. After two records and one
  // finished field this gives row 3, column 2.
  const unsigned row = static_cast<unsigned>(records.size() + 1);
  const unsigned column = static_cast<unsigned>(reading.current.fields.size() + 1);
  if (fault) {
    error = CsvError{row, column,
                     csv_error(parser.get()) == CSV_EPARSE
                         ? "a quote inside a field that does not start with one, or text "
                           "after a closing quote"
                         : csv_strerror(csv_error(parser.get()))};
    return false;
  }
  // This call also delivers a last record that has no line end.
  if (csv_fini(parser.get(), OnField, OnRecordEnd, &reading) != 0) {
    error = CsvError{row, column, "a quoted field is not closed before the end of the file"};
    return false;
  }
  return true;
}

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles inner quotes: a"b
// becomes "a""b". An empty field is written as nothing between its commas.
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
