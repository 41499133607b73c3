// Text-to-number conversions of the formula code: the locale-proof strtod
// and the leading number of a number field's answer.
#include "formula/number_text.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formula/formula.h"
#include "platform/text.h"

namespace formula {
namespace {

using platform::IsDigit;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// Both the whole number of the digits and the power of ten are exact
// doubles, so one division rounds the value correctly: to the double strtod
// gives.
bool ExactDecimal(const char* start, const char* end, double& number) {
  constexpr uint64_t kExactLimit = uint64_t{1} << 53;
  uint64_t whole = 0;
  int afterPoint = -1;
  for (const char* p = start; p < end; ++p) {
    if (*p == '.') {
      if (afterPoint >= 0) return false;
      afterPoint = 0;
      continue;
    }
    if (*p < '0' || *p > '9') return false;
    whole = whole * 10 + static_cast<uint64_t>(*p - '0');
    if (whole >= kExactLimit) return false;
    if (afterPoint >= 0) ++afterPoint;
  }
  if (afterPoint > 22) return false;
  number = static_cast<double>(whole);
  if (afterPoint > 0) number /= kPowersOfTen[afterPoint];
  return true;
}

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
  // The digits are added up on the way: most answers are plain decimals,
  // which then need no conversion in general (see ExactDecimal).
  constexpr uint64_t kExactLimit = uint64_t{1} << 53;
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  uint64_t whole = 0;
  bool exact = true;
  bool digits = false;
  int afterPoint = 0;
  auto take = [&](char digit) {
    digits = true;
    if (!exact) return;
    whole = whole * 10 + static_cast<uint64_t>(digit - '0');
    exact = whole < kExactLimit;
  };
  for (; IsDigit(*p); ++p) take(*p);
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      take(*p);
      ++afterPoint;
    }
  }
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
      exact = false;
    }
  }
  if (exact && afterPoint <= 22) {
    double value = static_cast<double>(whole);
    if (afterPoint > 0) value /= kPowersOfTen[afterPoint];
    return *text == '-' ? -value : value;
  }
  const std::string number(text, p);
  errno = 0;
  const double value = CNumber(number.c_str());
  if (errno == ERANGE && std::isinf(value)) return kErrorValue;  // never an infinity
  return value;
}

}  // namespace formula
