// Merging field values into template lines. A form goes out once per
// answer set, so the merge appends straight into the output: the plain
// text between slots in one piece, each value formatted once.
#include "forms/merge.h"

#include <algorithm>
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

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// How many decimal digits `n` has (1 for 0).
int DecimalDigits(uint64_t n) {
  // 1233 / 4096 is just above log10(2): a first guess one short at most.
  const int guess = (64 - std::countl_zero(n | 1)) * 1233 >> 12;
  return guess + (n >= kPowersOfTen[static_cast<size_t>(guess)] ? 1 : 0);
}

// The digits of `n` ending at `end`, a point before the last `decimals` of
// them, at least one digit before the point; the first character.
template <typename Whole>
char* WriteDigits(Whole n, int decimals, char* end) {
  char* q = end;
  int left = decimals;
  for (; left >= 2; left -= 2) {
    q -= 2;
    std::memcpy(q, &kDigitPairs[2 * static_cast<size_t>(n % 100)], 2);
    n /= 100;
  }
  if (left == 1) {
    *--q = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (decimals > 0) *--q = '.';
  for (; n >= 100; n /= 100) {
    q -= 2;
    std::memcpy(q, &kDigitPairs[2 * static_cast<size_t>(n % 100)], 2);
  }
  if (n >= 10) {
    q -= 2;
    std::memcpy(q, &kDigitPairs[2 * static_cast<size_t>(n)], 2);
  } else {
    *--q = static_cast<char>('0' + n);
  }
  return q;
}

// "%-*.*f" of `value` into the `width` bytes at `p` (asterisks when it does
// not fit), from the exact binary value, for the numbers forms hold: at
// most 19 decimals and, scaled by them, below 2^64. Rounds half to even as
// printf does. False, with nothing written, for other numbers. With
// `kOnBlanks` the bytes at `p` are blanks already and only the number is
// written.
template <bool kOnBlanks>
bool WriteFixed(double value, int decimals, size_t width, char* p) {
  if (decimals > 19) return false;
  // value = mantissa * 2^-shift, the mantissa a whole number.
  const auto bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  const int shift = 1075 - (biased != 0 ? biased : 1);
  uint64_t whole = 0;  // value * 10^decimals, rounded
  if (shift > 0 && decimals <= 3) {
    // The common case in 64 bits: below 2^53 times 10^3 the product fits.
    const uint64_t scaled = mantissa * kPowersOfTen[static_cast<size_t>(decimals)];
    if (shift < 64) {
      whole = scaled >> shift;
      const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
      const uint64_t half = uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    }  // else below a half: 0
  } else {
    using Wide = unsigned __int128;
    const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfTen[static_cast<size_t>(decimals)];
    Wide rounded = 0;
    if (shift <= 0) {
      if (shift < -10) return false;  // 2^63 and above
      rounded = scaled << -shift;
    } else if (shift < 128) {
      rounded = scaled >> shift;
      const Wide rest = scaled & ((Wide{1} << shift) - 1);
      const Wide half = Wide{1} << (shift - 1);
      if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
    }  // else far below a half of the last decimal: rounded stays 0
    if ((rounded >> 64) != 0) return false;
    whole = static_cast<uint64_t>(rounded);
  }

  const int digits = std::max(DecimalDigits(whole), decimals + 1);
  const bool negative = (bits >> 63) != 0;
  const size_t length = static_cast<size_t>(digits + (decimals > 0) + negative);
  if (length > width) {
    std::memset(p, '*', width);
    return true;
  }
  if (!kOnBlanks) std::memset(p + length, ' ', width - length);
  // Most numbers fit 32 bits, whose division by 100 is cheaper.
  char* q = whole <= UINT32_MAX ? WriteDigits(static_cast<uint32_t>(whole), decimals, p + length)
                                : WriteDigits(whole, decimals, p + length);
  if (negative) *--q = '-';
  return true;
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

// The numbers WriteFixed does not take: printf's own words for the
// infinities and NaN, and "%.*f" of the rest digit for digit.
[[gnu::noinline]] void WriteOtherNumber(double value, int decimals, size_t width, char* p) {
  char digits[kNumberRoom];
  char* const end = digits + sizeof digits;
  if (!std::isfinite(value)) {
    const int n = std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    Place(digits, n < 0 ? end : digits + n, width, p);
  } else {
    const std::to_chars_result result =
        std::to_chars(digits, end, value, std::chars_format::fixed, decimals);
    Place(digits, result.ptr, width, p);
  }
}

template <bool kOnBlanks>
void WriteNumber(double value, int decimals, size_t width, char* p) {
  if (!std::isfinite(value) || !WriteFixed<kOnBlanks>(value, decimals, width, p)) {
    WriteOtherNumber(value, decimals, width, p);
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

namespace {

// A slot's value; on blanks, the padding is already there.
template <bool kOnBlanks>
void WriteSlot(const prompts::PromptRecord& field, size_t width, char* p) {
  if (field.kind == prompts::kNumber || field.kind == prompts::kFormula) {
    WriteNumber<kOnBlanks>(field.numberValue, field.decimals, width, p);
    return;
  }
  // No further than the slot reaches.
  const size_t length = strnlen(field.textValue, std::min(width, sizeof field.textValue));
  std::memcpy(p, field.textValue, length);
  if (!kOnBlanks) std::memset(p + length, ' ', width - length);
}

}  // namespace

void WriteSlotValue(const prompts::PromptRecord& field, size_t width, char* p) {
  WriteSlot<false>(field, width, p);
}

void WriteSlotValueOnBlanks(const prompts::PromptRecord& field, size_t width, char* p) {
  WriteSlot<true>(field, width, p);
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
