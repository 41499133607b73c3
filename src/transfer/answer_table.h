// Answer sets as a table for other programs: one row per set (its name,
// title, date and time, then one value per field), written as CSV with a
// header row, as JSON or as a spreadsheet workbook. Every text here is UTF-8.
#pragma once

#include <string>
#include <string_view>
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

// What the CSV's header holds above the fields: their names (A1), the
// prompts' texts, or a row of each, the names first.
enum class HeaderRows { Names, Labels, Both };

// The table written a row at a time: each call appends its text to `out`,
// which the caller may empty into a file between calls, so that no more
// than a row is ever held. CSV: the header "name,title,date,time," and the
// fields (HeaderRows), then one line per row; CR LF line ends; with
// `guardFormulas`, every cell a spreadsheet would run as a formula gets a '
// before it (GuardFormulaCell). JSON: an array of one object per row: name,
// title, date, time, and "fields", an array of {"field", "label", "kind",
// "value"} in column order, where the value of a number or formula field is
// a JSON number (null when it has none) and its text as shown is "text".
class AnswerTableWriter {
 public:
  enum class Format { Csv, Json };
  AnswerTableWriter(Format format, const std::vector<FieldColumn>& columns, bool guardFormulas,
                    HeaderRows header = HeaderRows::Names);
  void Begin(std::string& out);
  void Row(std::string& out, const AnswerRow& row);
  void End(std::string& out);

 private:
  void Cell(std::string& out, std::string_view cell);
  Format format_;
  const std::vector<FieldColumn>& columns_;
  std::vector<bool> numeric_;  // JSON: the column's values are numbers
  bool guard_;
  HeaderRows header_;
  bool first_ = true;
};

// The whole table as AnswerTableWriter writes it.
std::string AnswerTableCsv(const std::vector<FieldColumn>& columns,
                           const std::vector<AnswerRow>& rows, bool guardFormulas,
                           HeaderRows header = HeaderRows::Names);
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
