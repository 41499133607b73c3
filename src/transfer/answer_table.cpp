// Writing the answer table (see answer_table.h); JSON through nlohmann-json.
#include "transfer/answer_table.h"

#include <nlohmann/json.hpp>

#include "transfer/csv.h"
#include "transfer/formula_cells.h"

namespace transfer {

std::string AnswerTableCsv(const std::vector<FieldColumn>& columns,
                           const std::vector<AnswerRow>& rows, bool guardFormulas) {
  std::vector<std::string> header = {"name", "title", "date", "time"};
  for (const FieldColumn& c : columns) header.push_back(c.field);
  std::string text = CsvLine(header);
  for (const AnswerRow& row : rows) {
    std::vector<std::string> fields = {row.name, row.title, row.date, row.time};
    fields.insert(fields.end(), row.values.begin(), row.values.end());
    if (guardFormulas) {
      for (std::string& field : fields) field = GuardFormulaCell(field);
    }
    text += CsvLine(fields);
  }
  return text;
}

std::string AnswerTableJson(const std::vector<FieldColumn>& columns,
                            const std::vector<AnswerRow>& rows) {
  nlohmann::ordered_json sets = nlohmann::ordered_json::array();
  for (const AnswerRow& row : rows) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (size_t i = 0; i < columns.size() && i < row.values.size(); ++i) {
      fields.push_back({{"field", columns[i].field},
                        {"label", columns[i].label},
                        {"kind", columns[i].kind},
                        {"value", row.values[i]}});
    }
    sets.push_back({{"name", row.name},
                    {"title", row.title},
                    {"date", row.date},
                    {"time", row.time},
                    {"fields", fields}});
  }
  return sets.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace transfer
