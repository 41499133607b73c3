// Comma-separated values as RFC 4180 writes them: fields separated by commas,
// records by line ends (CR LF or LF), a field in double quotes when it holds
// a comma, a quote or a line end, a quote inside doubled.
#pragma once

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

// Reads every record of `text` (a UTF-8 byte-order mark at its start is
// passed over; empty lines hold no record). Blanks belong to the fields.
// False with the place of the first fault for a quote inside a field that
// does not start with one, characters after a closing quote, or a quoted
// field that is never closed; the records before it are kept.
bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, CsvError& error);

// One record: the fields joined by commas, quoted where they must be, and
// CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace transfer
