// Formula cells kept from running (see formula_cells.h).
#include "transfer/formula_cells.h"

namespace transfer {
namespace {

// A plain decimal number with an optional sign: a spreadsheet takes it as
// the number it is, whatever its sign.
bool IsNumber(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (char c : cell) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

bool RunsAsFormula(std::string_view cell) {
  if (cell.empty()) return false;
  switch (cell.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    case '+':
    case '-':
      return !IsNumber(cell);
    default:
      return false;
  }
}

// A cell that runs, with any apostrophes before it.
bool NeedsGuard(std::string_view cell) {
  const size_t quotes = cell.find_first_not_of('\'');
  return quotes != std::string_view::npos && RunsAsFormula(cell.substr(quotes));
}

}  // namespace

bool NeedsFormulaGuard(std::string_view cell) {
  return NeedsGuard(cell);
}

std::string GuardFormulaCell(std::string_view cell) {
  return NeedsGuard(cell) ? "'" + std::string(cell) : std::string(cell);
}

std::string UnguardFormulaCell(std::string_view cell) {
  if (!cell.empty() && cell.front() == '\'' && NeedsGuard(cell.substr(1)))
    return std::string(cell.substr(1));
  return std::string(cell);
}

void UnguardFormulaCells(std::vector<CsvRecord>& records) {
  for (CsvRecord& record : records) {
    for (std::string& field : record.fields) field = UnguardFormulaCell(field);
  }
}

}  // namespace transfer
