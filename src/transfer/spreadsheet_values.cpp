// Spreadsheet values lined up with fields (see spreadsheet_values.h).
#include "transfer/spreadsheet_values.h"

#include <cstring>

namespace transfer {
namespace {

// Checks text by scanning it left to right, and rewrites digits and dates into the form a field
// takes. The two converters return an empty optional when the text does not fit, so a caller can
// tell that from a result. Dates are built from digit runs read through one shared position, which
// must end exactly at the end of the text. Only the shape is checked: a month of 13 passes
// through.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A run of digits of `least` to `most` of them at `at`, moved past.
bool Digits(std::string_view text, size_t& at, size_t least, size_t most, std::string& out) {
  const size_t from = at;
  while (at < text.size() && IsDigit(text[at]) && at - from < most) ++at;
  // A longer run fails rather than being split: with `most` 2, "123" is refused, not read as "12"
  // with "3" left over.
  if (at - from < least || (at < text.size() && IsDigit(text[at]))) return false;
  out.assign(text.substr(from, at - from));
  return true;
}

std::string TwoDigits(const std::string& digits) {
  return digits.size() == 1 ? "0" + digits : digits;
}

}  // namespace

std::optional<std::string> DigitsForPicture(std::string_view value, std::string_view picture) {
  size_t places = 0;
  for (char c : picture) {
    if (c == '9') {
      ++places;
    } else if (std::strchr("XxAa#", c) != nullptr) {
      return std::nullopt;  // a place for more than digits
    }
  }
  // Without this, a picture with no digit places would match a value of separators alone and give
  // an empty string.
  if (places == 0) return std::nullopt;
  std::string digits;
  for (char c : value) {
    if (IsDigit(c)) {
      digits += c;
    } else if (std::strchr(" -./()", c) == nullptr) {
      return std::nullopt;
    }
  }
  if (digits.size() != places) return std::nullopt;
  return digits;
}

std::optional<std::string> DateAsField(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  std::string month, day, year;
  size_t at = 0;
  const auto separator = [&](char c) {
    if (at >= value.size() || value[at] != c) return false;
    ++at;
    return true;
  };
  if (value.size() == 10 && value[4] == '-') {
    if (!Digits(value, at, 4, 4, year) || !separator('-') || !Digits(value, at, 2, 2, month) ||
        !separator('-') || !Digits(value, at, 2, 2, day))
      return std::nullopt;
  } else {
    // Two to four digits are let through for the year, so three must be refused separately.
    if (!Digits(value, at, 1, 2, month) || !separator('/') || !Digits(value, at, 1, 2, day) ||
        !separator('/') || !Digits(value, at, 2, 4, year) || year.size() == 3)
      return std::nullopt;
  }
  if (at != value.size()) return std::nullopt;
  // The century is dropped: "3/7/2024" and "1924-03-07" both give "03/07/24".
  return TwoDigits(month) + "/" + TwoDigits(day) + "/" + year.substr(year.size() - 2);
}

bool IsJsonNumber(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  if (at >= text.size() || !IsDigit(text[at])) return false;
  // After a leading zero no more integer digits are taken, so "012" stops at the 1 and fails the
  // final length test, while "0.5" goes on to its fraction.
  if (text[at] == '0') {
    ++at;
  } else {
    while (at < text.size() && IsDigit(text[at])) ++at;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    while (at < text.size() && IsDigit(text[at])) ++at;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    while (at < text.size() && IsDigit(text[at])) ++at;
  }
  return at == text.size();
}

}  // namespace transfer
