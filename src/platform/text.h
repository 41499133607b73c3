// ASCII character classes and the small edits of fixed text buffers that
// every folder needs. The classes look at ASCII only: the bytes of code page
// 437 above 127 are neither letters nor digits here, whatever the locale.
// They take an int so that a char, a byte or a KeyCode can be asked alike; a
// negative char (a byte above 127) is in no class.
#pragma once

#include <string_view>

namespace platform {

constexpr bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsUpper(int c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(int c) {
  return c >= 'a' && c <= 'z';
}
constexpr bool IsLetter(int c) {
  return IsUpper(c) || IsLower(c);
}
constexpr char ToUpper(char c) {
  return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLower(char c) {
  return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the texts are the same but for the case of their letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Removes the trailing blanks of `text` in place (an all-blank text becomes
// empty); returns text.
char* TrimRight(char* text);

// Cuts `text` to n characters or pads it with blanks to n characters; the
// buffer has room for n characters and the terminating zero.
void PadToWidth(char* text, int n);

}  // namespace platform
