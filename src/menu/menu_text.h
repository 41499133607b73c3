// Small text helpers of the menu engine: strings may be null (an item without
// a label, a menu without a title), and a null string is the empty one for
// lengths and matches only another null.
#pragma once

#include <cstdint>
#include <cstring>

namespace menu {

inline uint16_t TextLength(const char* text) {
  return text == nullptr ? 0 : static_cast<uint16_t>(std::strlen(text));
}

inline bool SameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

}  // namespace menu
