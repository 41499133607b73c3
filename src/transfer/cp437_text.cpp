// Conversions between CP437 and UTF-8 (see cp437_text.h).
#include "transfer/cp437_text.h"

#include <cstdio>

#include "platform/pc.h"

namespace transfer {
namespace {

// Decodes the character at `at`, moving past it; false for bytes that are
// not the shortest UTF-8 of a Unicode scalar value.
bool NextUtf8(std::string_view text, size_t& at, char32_t& c) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  int extra = 0;
  // The smallest value that needs this length; C0 AF decodes to 0x2F, below 0x80, and is refused
  // as overlong.
  char32_t least = 0;
  if (first < 0x80) {
    c = first;
    ++at;
    return true;
  } else if ((first & 0xE0) == 0xC0) {
    extra = 1, c = first & 0x1F, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2, c = first & 0x0F, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3, c = first & 0x07, least = 0x10000;
  } else {
    return false;
  }
  // at + extra is the index of the last byte needed, so a sequence cut off by the end of the text
  // fails here before any read past it.
  if (at + extra >= text.size()) {
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  // The position moves only on success; a failed call leaves it at the offending character.
  at += static_cast<size_t>(extra) + 1;
  return true;
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view bytes) {
  // Printable ASCII, most of every answer, is the same in both (the code
  // page draws glyphs for the control bytes and 0x7F).
  const auto same = [](char b) { return b >= 0x20 && b < 0x7F; };
  while (!bytes.empty()) {
    size_t ascii = 0;
    while (ascii < bytes.size() && same(bytes[ascii])) ++ascii;
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty()) break;
    platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<uint8_t>(bytes.front())));
    bytes.remove_prefix(1);
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp437AsUtf8(out, bytes);
  return out;
}

// position counts characters, not bytes: in "é€" a fault at the euro sign reports 2, although it
// starts at byte offset 2 counted from 0.
bool Utf8ToCp437(std::string_view text, std::string& out, size_t& position, std::string& error) {
  out.clear();
  size_t at = 0;
  for (position = 1; at < text.size(); ++position) {
    char32_t c = 0;
    if (!NextUtf8(text, at, c)) {
      error = "the bytes are not UTF-8 text";
      return false;
    }
    // Values below 0x80 bypass the table, so tabs and line ends keep their byte values.
    const int byte = c < 0x80 ? static_cast<int>(c) : platform::UnicodeToCp437(c);
    if (byte < 0) {
      std::string shown;
      platform::AppendUtf8(shown, c);
      error = "the character " + shown + " (" + CodePoint(c) + ") is not in the PC character set";
      return false;
    }
    out += static_cast<char>(byte);
  }
  return true;
}

}  // namespace transfer
