// Answer sets as a table for other programs: one row per set (its name,
// title, date and time, then one value per field), written as CSV with a
// header row or as JSON. Every text here is UTF-8.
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
// row; CR LF line ends.
std::string AnswerTableCsv(const std::vector<FieldColumn>& columns,
                           const std::vector<AnswerRow>& rows);

// An array of one object per row: name, title, date, time, and "fields", an
// array of {"field", "label", "kind", "value"} in column order.
std::string AnswerTableJson(const std::vector<FieldColumn>& columns,
                            const std::vector<AnswerRow>& rows);

}  // namespace transfer
