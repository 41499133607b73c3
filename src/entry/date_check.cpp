// The date check of date fields: "mm/dd/yy" with '/' or '-' separators.
// Two-digit years are 1900-1999; the retry codes are the 1-based positions
// the text editor puts the cursor on.
#include <cstring>

#include "entry/picture.h"
#include "screen/keyboard.h"

namespace entry {
namespace {

// A decimal number from the leading digits; large values are held at a
// bound so that very long digit runs cannot overflow.
long ReadNumber(const char* text, size_t from, size_t to) {
  long value = 0;
  for (size_t k = from; k < to && text[k] >= '0' && text[k] <= '9'; ++k) {
    if (value < 100000000L) value = value * 10 + (text[k] - '0');
  }
  return value;
}

long FullYear(long year) {
  if (year < 100) year += 1900;
  if (year < 1000) year += 2000;
  return year;
}

}  // namespace

int IsLeapYear(const char* yearText) {
  size_t k = 0;
  while (yearText[k] == ' ') ++k;
  const long year = FullYear(ReadNumber(yearText, k, std::strlen(yearText)));
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int CheckDate(char* text, GetList* /*list*/) {
  if (std::strcmp(text, "  /  /  ") == 0 || std::strcmp(text, "  -  -  ") == 0) return 0;

  const size_t length = std::strlen(text);
  for (size_t k = 0; k < length; ++k) {
    if (k == 2 || k == 5) {
      if (text[k] != '/' && text[k] != '-') {
        screen::Beep();
        return 1;
      }
    } else if (text[k] < '0' || text[k] > '9') {
      screen::Beep();
      return static_cast<int>(k) + 1;
    }
  }

  const long month = ReadNumber(text, 0, 2);
  const long day = length > 3 ? ReadNumber(text, 3, 5) : 0;
  const char* yearText = length > 6 ? text + 6 : "";

  if (month < 1 || month > 12) {
    screen::Beep();
    return 1;
  }
  const bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
  if (day < 1 || day > 31 || (day == 31 && shortMonth)) {
    screen::Beep();
    return 4;
  }
  if (month == 2 && day > 28 && !(IsLeapYear(yearText) && day == 29)) {
    screen::Beep();
    return 4;
  }
  return 0;
}

}  // namespace entry
