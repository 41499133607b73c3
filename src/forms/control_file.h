// The control file beside a form file: per field, a printer string sent
// before the field's value and one sent after it, written with backslash
// escapes for the control characters. Lines that cannot be used, and a
// missing file, are passed over.
#pragma once

#include <string>
#include <string_view>

namespace forms {

constexpr int kMostPrinterStringChars = 79;

// The form file's name with everything from the first "." of its last
// path component replaced by ".ctl", or ".ctl" appended when it has none.
std::string ControlFileName(const std::string& formFileName);

// Decodes one printer string: a backslash and three digits stand for the
// character of that code modulo 256; any other backslash, and a code that
// comes to 0, are kept as written. At most 79 characters are kept.
std::string DecodePrinterString(std::string_view written);

// Reads the control file `controlFileName` (ControlFileName of the form's;
// none is as good as an empty one) into the fields' printerPrefix and
// printerSuffix.
void LoadControlFile(const std::string& controlFileName);

// Applies one control-file line; false when it was passed over.
bool ApplyControlLine(const char* line);

}  // namespace forms
