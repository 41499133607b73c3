// Merging field values into template lines. A form goes out once per
// answer set, so the merge appends straight into the output: the plain
// text between slots in one piece, each value formatted once.
#include "forms/merge.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/slot_name.h"
#include "platform/text.h"
#include "prompts/field_name.h"

namespace forms {
namespace {

// Room for "%.*f" of any finite double: 309 digits before the point, 255
// after it (decimals is 8 bits), the sign and the point.
constexpr size_t kNumberRoom = 320 + 256;

// A printer string worth inserting: present and not empty.
void AppendPrinterString(const char* text, std::string& out) {
  if (text != nullptr && text[0] != '\0') out += text;
}

// "%.*f" of `value` in `digits`, from its exact binary value, for the
// numbers forms hold: at most 19 decimals and, scaled by them, below 2^64.
// Rounds half to even as printf does. The length, or 0 for other numbers.
size_t FixedDigits(double value, int decimals, char* digits) {
  static constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  if (decimals > 19) return 0;
  int exponent = 0;
  // value = mantissa * 2^(exponent - 53), the mantissa a whole number.
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
  Wide rounded = 0;
  if (shift <= 0) {
    if (shift < -10) return 0;  // 2^63 and above
    rounded = scaled << -shift;
  } else if (shift < 128) {
    rounded = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }  // else far below a half of the last decimal: rounded stays 0
  if ((rounded >> 64) != 0) return 0;
  const auto whole = static_cast<uint64_t>(rounded);

  char reversed[48];
  size_t n = 0;
  uint64_t rest = whole;
  for (int i = 0; i < decimals; ++i) {
    reversed[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) reversed[n++] = '.';
  do {
    reversed[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  size_t length = 0;
  if (std::signbit(value)) digits[length++] = '-';
  while (n > 0) digits[length++] = reversed[--n];
  return length;
}

// "%-*.*f": left-aligned, blank-padded; too long for the width, asterisks.
void AppendNumber(double value, int decimals, size_t width, std::string& out) {
  char digits[kNumberRoom];
  size_t length = 0;
  if (std::isfinite(value)) {
    length = FixedDigits(value, decimals, digits);
    if (length == 0) {
      // Specified as printf's "%.*f" in the C locale, digit for digit.
      const std::to_chars_result result =
          std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
      length = static_cast<size_t>(result.ptr - digits);
    }
  } else {
    // What printf writes for these ("inf", "-nan") is its own.
    const int n = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    length = n < 0 ? sizeof digits : static_cast<size_t>(n);
  }
  if (length > width) {
    out.append(width, '*');
    return;
  }
  out.append(digits, length);
  out.append(width - length, ' ');
}

}  // namespace

void AppendSlotValue(const prompts::PromptRecord& field, size_t width, std::string& out) {
  if (field.kind == prompts::kNumber || field.kind == prompts::kFormula) {
    AppendNumber(field.numberValue, field.decimals, width, out);
    return;
  }
  size_t length = strnlen(field.textValue, sizeof field.textValue);
  if (length > width) length = width;
  out.append(field.textValue, length);
  out.append(width - length, ' ');
}

std::string FormatSlotValue(const prompts::PromptRecord& field, int width) {
  std::string text;
  AppendSlotValue(field, width < 0 ? 0 : static_cast<size_t>(width), text);
  return text;
}

std::string FormatSlotValue(const prompts::PromptRecord& field) {
  return FormatSlotValue(field, field.width);
}

void AppendMergedLine(const std::string& line, FieldPosition& position, bool toPrinter,
                      bool responsesOnly, std::string& out) {
  size_t at = 0;
  for (;;) {
    const size_t slot = line.find('^', at);
    const size_t plainEnd = slot == std::string::npos ? line.size() : slot;
    if (responsesOnly) {
      out.append(plainEnd - at, ' ');
    } else {
      out.append(line, at, plainEnd - at);
    }
    if (slot == std::string::npos) return;

    // The loader has checked that every slot closes; a line that was not
    // checked gets a slot reaching to its end.
    const size_t close = line.find('^', slot + 1);
    const size_t end = close == std::string::npos ? line.size() : close + 1;
    const size_t width = end - slot;

    const size_t insideEnd = close == std::string::npos ? line.size() : close;
    const prompts::PromptRecord* field = nullptr;
    if (insideEnd > slot + 1 && platform::IsLetter(line[slot + 1])) {
      // The name at the start of the slot: its digits end at the closing
      // "^" or the end of the line at the latest.
      int letter = -1;
      int number = -1;
      if (prompts::ReadFieldName(line.c_str() + slot + 1, letter, number) != nullptr) {
        position.letter = letter;
        position.number = number;
        field = FieldAt(position);
      }
    } else {
      NextDefinedField(position);
      field = FieldAt(position);
    }

    if (field == nullptr) {
      out.append(width, ' ');
    } else {
      if (toPrinter) AppendPrinterString(field->printerPrefix, out);
      AppendSlotValue(*field, width, out);
      if (toPrinter) AppendPrinterString(field->printerSuffix, out);
    }
    at = end;
  }
}

void MergeFormLine(std::string& line, FieldPosition& position, bool toPrinter, bool responsesOnly) {
  std::string out;
  out.reserve(line.size());
  AppendMergedLine(line, position, toPrinter, responsesOnly, out);
  line = std::move(out);
}

}  // namespace forms
