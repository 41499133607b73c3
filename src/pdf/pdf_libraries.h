// The PDF libraries (cairo, fontconfig, libpaper), opened when a PDF is first
// made rather than at start-up. A system without one of them can do all but
// print to PDF: the print that needs them fails with the reason, and the
// program goes on.
#pragma once

#include <string>

#include "platform/status.h"

namespace pdf {

// Opens the three libraries and finds in them every function the renderer
// calls. After one success it answers at once; after a failure the next call
// tries again. FindFonts and FindPaper call it first, so nothing reaches a
// library that is not there.
[[nodiscard]] platform::Status LoadPdfLibraries();

// For tests: the next LoadPdfLibraries finds no library under `soname` (one
// of the three the build names), as on a system where it is not installed.
void InjectPdfLibraryFault(const std::string& soname);
// The sonames the program opens: cairo, fontconfig, libpaper.
const char* const* PdfLibrarySonames();

}  // namespace pdf
