// Reading a field name (letter and number) out of a line of text.
#include "prompts/field_name.h"

#include "platform/text.h"
#include "prompts/prompt_record.h"

namespace prompts {

using platform::IsDigit;
using platform::IsLetter;

const char* ReadFieldName(const char* text, int& letterIndex, int& numberIndex) {
  letterIndex = -1;
  numberIndex = -1;
  const char* p = text;
  if (!IsLetter(*p)) return nullptr;
  const int letter = platform::ToUpper(*p) - 'A';
  ++p;
  if (IsLetter(*p)) return nullptr;  // two letters: no field has such a name
  if (!IsDigit(*p)) {
    letterIndex = letter;
    return nullptr;
  }

  // However many digits (leading zeros included) there are, the value only
  // needs to be known up to "above 200".
  long number = 0;
  while (IsDigit(*p)) {
    if (number <= kNumbers) number = number * 10 + (*p - '0');
    ++p;
  }
  if (number < 1 || number > kNumbers) return nullptr;
  letterIndex = letter;
  numberIndex = static_cast<int>(number - 1);
  return p;
}

const char* ScanFieldName(const char* text, int& letterIndex, int& numberIndex) {
  const char* p = text;
  while (*p != '\0' && !IsLetter(*p)) ++p;
  p = ReadFieldName(p, letterIndex, numberIndex);
  if (p == nullptr) return text;
  while (*p != '\0' && !IsLetter(*p) && !IsDigit(*p)) ++p;
  return p;
}

}  // namespace prompts
