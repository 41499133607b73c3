// The workbook library (libxlsxwriter), opened when a workbook is first
// written instead of at every start of the program.
#pragma once

#include <string>

namespace transfer {

// Opens the library; false with the reason when it is not installed. Its
// functions may be called only after this has said true.
[[nodiscard]] bool LoadXlsxLibrary(std::string& error);

}  // namespace transfer
