// Cells a spreadsheet would run. A spreadsheet that opens a CSV file takes
// a cell that starts with =, +, - or @ (or a tab or CR before one of them)
// for a formula and runs it: =HYPERLINK(...) sends what the sheet holds to
// anybody's server. Such a cell is written with a ' before it, which every
// spreadsheet reads as "text follows"; a number, negative or not, is a
// number and stays as it is. The import takes exactly that ' away again, so
// that what was exported comes back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "transfer/csv.h"

namespace transfer {

// The cell as the export writes it: with a ' before it when a spreadsheet
// would run it, or when it is such a cell with apostrophes before it already
// (so that taking one away always gives the cell back).
std::string GuardFormulaCell(std::string_view cell);
// Whether GuardFormulaCell puts a ' before the cell.
bool NeedsFormulaGuard(std::string_view cell);

// The cell as it was before GuardFormulaCell: one leading ' fewer when the
// export put it there, else as it is.
std::string UnguardFormulaCell(std::string_view cell);
// The same for every field of the records read from a CSV file.
void UnguardFormulaCells(std::vector<CsvRecord>& records);

}  // namespace transfer
