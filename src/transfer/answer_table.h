// Answer sets as a table for other programs: one row per set (its name,
// title, date and time, then one value per field), written as CSV with a
// header row, as JSON or as a spreadsheet workbook. Every text here is UTF-8.
#pragma once

#include <string>
#include <vector>

namespace transfer {

struct FieldColumn {
  std::string field;  // "A1"
  std::string label;  // the prompt text
  std::string kind;   // "text", "date", "number", "formula", ...
};

struct AnswerRow {
  std::string name;
  std::string title;
  std::string date;
  std::string time;
  std::vector<std::string> values;  // one per column
};

// The header "name,title,date,time," and the field names, then one line per
// row; CR LF line ends. With `guardFormulas`, every cell a spreadsheet would
// run as a formula gets a ' before it (GuardFormulaCell).
std::string AnswerTableCsv(const std::vector<FieldColumn>& columns,
                           const std::vector<AnswerRow>& rows, bool guardFormulas);

// An array of one object per row: name, title, date, time, and "fields", an
// array of {"field", "label", "kind", "value"} in column order.
std::string AnswerTableJson(const std::vector<FieldColumn>& columns,
                            const std::vector<AnswerRow>& rows);

// An Excel workbook (its bytes in `out`) of one sheet with the rows of
// AnswerTableCsv, which a spreadsheet opens without changing a value: every
// text is a text cell (01001 stays 01001), every value of a number or formula
// column that is a number is a number cell shown with the decimals it has.
// False with the reason when the workbook cannot be made.
[[nodiscard]] bool AnswerTableXlsx(const std::vector<FieldColumn>& columns,
                                   const std::vector<AnswerRow>& rows, std::string& out,
                                   std::string& error);

}  // namespace transfer
