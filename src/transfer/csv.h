// Comma-separated values as RFC 4180 writes them: fields separated by commas,
// records by line ends (CR LF or LF), a field in double quotes when it holds
// a comma, a quote or a line end, a quote inside doubled. Spreadsheets set to
// a language whose decimal mark is the comma separate the fields by
// semicolons instead; the reader takes either.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

struct CsvRecord {
  unsigned row = 0;  // 1-based record number: the header is row 1
  std::vector<std::string> fields;
};

struct CsvError {
  unsigned row = 0;
  unsigned column = 0;  // 1-based field number within the record
  std::string message;
};

// What one field and one record may hold. No value the program writes comes
// near them; a text past them is not a table of answers, and reading it
// whole would take memory without bound.
constexpr size_t kMostCsvFieldBytes = 4096;
constexpr size_t kMostCsvFields = 8192;

// Reads records from text that arrives in pieces, so that a file of any
// length is read in bounded memory: each piece gives the records it
// completes. A UTF-8 byte-order mark at the start is passed over; empty
// lines hold no record; blanks belong to the fields. A fault stops the
// reading with its place: a quote inside a field that does not start with
// one, characters after a closing quote, a quoted field never closed, a NUL
// byte (the text is not a table), a field or a record past the limits above.
//
// The separator is the one given, or with kDetectDelimiter the one the first
// line (the header) uses: a semicolon when it holds more semicolons than
// commas outside quotes, else a comma.
constexpr char kDetectDelimiter = '\0';

class CsvReader {
 public:
  explicit CsvReader(char delimiter = ',');
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next piece of the text; the records it completes are appended to
  // `records`. False at the first fault (and on every call after it).
  bool Read(std::string_view piece, std::vector<CsvRecord>& records, CsvError& error);
  // The end of the text: the last record, if it lacks its line end.
  bool Finish(std::vector<CsvRecord>& records, CsvError& error);
  // The separator in use: the detected one once the first line is read.
  char Delimiter() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads every record of `text` as CsvReader does; the records before a
// fault are kept.
[[nodiscard]] bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error,
                           char delimiter = ',');

// One field appended to `out`, in quotes when it must be.
void AppendCsvField(std::string& out, std::string_view field);
// One record: the fields joined by commas, quoted where they must be, and
// CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace transfer
