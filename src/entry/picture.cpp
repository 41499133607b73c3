// Placeholders of the picture language and the test for an answered field.
#include "entry/picture.h"

#include <cstring>

namespace entry {

// Sorts picture characters into placeholders and literals, and judges typed keys and field
// contents by that split. FieldHasData skips literals through IsPlaceholder, so "  /  /  " under
// "99/99/99" counts as unanswered.
int IsPlaceholder(int character) {
  switch (character) {
    case '#':
    case '9':
    case 'A':
    case 'X':
    case 'a':
    case 'x':
      return character;
    default:
      return 0;
  }
}

int AcceptsChar(int key, int placeholder) {
  // Must come before the ASCII range test, which refuses whatever high key gets past it, such as
  // any typed with accents off.
  if (key >= 128 && key < 256 && Accents() && IsExtendedLetter(key)) {
    return placeholder == 'A' || placeholder == 'a' || placeholder == 'X' || placeholder == 'x';
  }
  if (key < 0 || key >= 128) return 0;
  switch (placeholder) {
    case '9':
      return key >= '0' && key <= '9';
    case 'A':
    case 'a':
      return platform::IsLetter(key);
    case 'X':
    case 'x':
      return key >= 32 && key <= 127;
    default:
      return 0;
  }
}

int FieldHasData(const char* text, const char* picture) {
  if (text == nullptr || picture == nullptr) return 0;
  for (size_t i = 0; text[i] != '\0' && picture[i] != '\0'; ++i) {
    if (IsPlaceholder(static_cast<unsigned char>(picture[i])) && text[i] != ' ') return 1;
  }
  return 0;
}

}  // namespace entry
