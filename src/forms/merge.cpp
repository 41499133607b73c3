// Merging field values into template lines. A form goes out once per
// answer set, so the merge appends straight into the output: the plain
// text between slots in one piece, each value formatted once.
#include "forms/merge.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/form_layout.h"

namespace forms {
namespace {

// Room for "%.*f" of any finite double: 309 digits before the point, 255
// after it (decimals is 8 bits), the sign and the point.
constexpr size_t kNumberRoom = 320 + 256;

// "%.*f" of `value`, from its exact binary value, for the numbers forms
// hold: at most 19 decimals and, scaled by them, below 2^64. Rounds half to
// even as printf does. Written to end at `end`; the first character, or
// null for other numbers.
char* FixedDigits(double value, int decimals, char* end) {
  static constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  if (decimals > 19) return nullptr;
  // value = mantissa * 2^-shift, the mantissa a whole number.
  const auto bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  const int shift = 1075 - (biased != 0 ? biased : 1);
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
  Wide rounded = 0;
  if (shift <= 0) {
    if (shift < -10) return nullptr;  // 2^63 and above
    rounded = scaled << -shift;
  } else if (shift < 128) {
    rounded = scaled >> shift;
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }  // else far below a half of the last decimal: rounded stays 0
  if ((rounded >> 64) != 0) return nullptr;

  uint64_t rest = static_cast<uint64_t>(rounded);
  char* p = end;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if ((bits >> 63) != 0) *--p = '-';
  return p;
}

// "%-*.*f" into the `width` bytes at `p`: left-aligned, blank-padded; too
// long for the width, asterisks.
void Place(const char* first, const char* last, size_t width, char* p) {
  const auto length = static_cast<size_t>(last - first);
  if (length > width) {
    std::memset(p, '*', width);
    return;
  }
  std::memcpy(p, first, length);
  std::memset(p + length, ' ', width - length);
}

void WriteNumber(double value, int decimals, size_t width, char* p) {
  char digits[kNumberRoom];
  char* const end = digits + sizeof digits;
  if (!std::isfinite(value)) {
    // What printf writes for these ("inf", "-nan") is its own.
    const int n = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    Place(digits, n < 0 ? end : digits + n, width, p);
  } else if (const char* first = FixedDigits(value, decimals, end)) {
    Place(first, end, width, p);
  } else {
    // Specified as printf's "%.*f" in the C locale, digit for digit.
    const std::to_chars_result result =
        std::to_chars(digits, end, value, std::chars_format::fixed, decimals);
    Place(digits, result.ptr, width, p);
  }
}

// A field's printer string; none is as good as an empty one.
size_t PrinterStringLength(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}
char* WritePrinterString(const char* text, char* p) {
  const size_t length = PrinterStringLength(text);
  if (length > 0) std::memcpy(p, text, length);
  return p + length;
}

char* WritePlain(const std::string& line, size_t start, size_t length, bool responsesOnly,
                 char* p) {
  if (responsesOnly) {
    std::memset(p, ' ', length);
  } else {
    std::memcpy(p, line.data() + start, length);
  }
  return p + length;
}

}  // namespace

void WriteSlotValue(const prompts::PromptRecord& field, size_t width, char* p) {
  if (field.kind == prompts::kNumber || field.kind == prompts::kFormula) {
    WriteNumber(field.numberValue, field.decimals, width, p);
    return;
  }
  size_t length = strnlen(field.textValue, sizeof field.textValue);
  if (length > width) length = width;
  std::memcpy(p, field.textValue, length);
  std::memset(p + length, ' ', width - length);
}

void AppendSlotValue(const prompts::PromptRecord& field, size_t width, std::string& out) {
  const size_t at = out.size();
  out.resize(at + width);
  WriteSlotValue(field, width, out.data() + at);
}

std::string FormatSlotValue(const prompts::PromptRecord& field, int width) {
  std::string text;
  AppendSlotValue(field, width < 0 ? 0 : static_cast<size_t>(width), text);
  return text;
}

std::string FormatSlotValue(const prompts::PromptRecord& field) {
  return FormatSlotValue(field, field.width);
}

void AppendLaidOutLine(const std::string& line, const LineLayout& layout, bool toPrinter,
                       bool responsesOnly, std::string& out) {
  // The output's size is known before a byte is written: each slot takes
  // exactly its width, and its field's printer strings on paper.
  size_t size = line.size() - layout.tailStart;
  for (const SlotLayout& slot : layout.slots) {
    size += slot.plainLength + slot.width;
    if (toPrinter && slot.field != nullptr) {
      size += PrinterStringLength(slot.field->printerPrefix) +
              PrinterStringLength(slot.field->printerSuffix);
    }
  }
  const size_t at = out.size();
  out.resize(at + size);
  char* p = out.data() + at;
  for (const SlotLayout& slot : layout.slots) {
    p = WritePlain(line, slot.plainStart, slot.plainLength, responsesOnly, p);
    if (slot.field == nullptr) {
      std::memset(p, ' ', slot.width);
      p += slot.width;
      continue;
    }
    if (toPrinter) p = WritePrinterString(slot.field->printerPrefix, p);
    WriteSlotValue(*slot.field, slot.width, p);
    p += slot.width;
    if (toPrinter) p = WritePrinterString(slot.field->printerSuffix, p);
  }
  WritePlain(line, layout.tailStart, line.size() - layout.tailStart, responsesOnly, p);
}

void AppendMergedLine(const std::string& line, FieldPosition& position, bool toPrinter,
                      bool responsesOnly, std::string& out) {
  AppendLaidOutLine(line, LayOutLine(line, position), toPrinter, responsesOnly, out);
}

void MergeFormLine(std::string& line, FieldPosition& position, bool toPrinter, bool responsesOnly) {
  std::string out;
  AppendMergedLine(line, position, toPrinter, responsesOnly, out);
  line = std::move(out);
}

}  // namespace forms
