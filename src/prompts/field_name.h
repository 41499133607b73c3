// The field-name syntax of prompt files, form files, control files and the
// Goto command: one letter A-Z in either case followed directly by a number
// 1-200, addressed inside as a letter index 0-25 and a number index 0-199.
#pragma once

namespace prompts {

// Reads the name that `text` begins with, nothing skipped before or after:
// the position just after its digits with both indexes set, or null with
// the indexes as ScanFieldName leaves them when there is no valid name.
const char* ReadFieldName(const char* text, int& letterIndex, int& numberIndex);

// Finds the first field name in `text`: skips everything that is not a
// letter, reads the letter and the digits after it, then skips everything
// that is neither a letter nor a digit. Returns the position after that skip
// with both indexes set, or, when there is no valid name, `text` itself with
// numberIndex -1 (letterIndex is -1 too, except for a letter not followed by
// a digit, when it holds that letter's index). Callers test both indexes.
const char* ScanFieldName(const char* text, int& letterIndex, int& numberIndex);
inline char* ScanFieldName(char* text, int& letterIndex, int& numberIndex) {
  return const_cast<char*>(ScanFieldName(static_cast<const char*>(text), letterIndex, numberIndex));
}

}  // namespace prompts
