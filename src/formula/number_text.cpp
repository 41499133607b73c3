// Text-to-number conversions of the formula code: the locale-proof strtod
// and the leading number of a number field's answer.
#include "formula/number_text.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "formula/formula.h"
#include "platform/text.h"

namespace formula {
namespace {

using platform::IsDigit;

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double CNumber(const char* text, const char** end) {
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, CLocale());
  if (end != nullptr) *end = stop;
  return value;
}

double LeadingNumber(const char* text) {
  while (*text == ' ') ++text;
  // Only sign, digits, point and exponent: strtod alone would also take
  // "inf", "nan" and hexadecimal numbers, which are no decimal numbers.
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (IsDigit(*p)) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string number(text, p);
  errno = 0;
  const double value = CNumber(number.c_str());
  if (errno == ERANGE && std::isinf(value)) return kErrorValue;  // never an infinity
  return value;
}

}  // namespace formula
