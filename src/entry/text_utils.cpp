// Small text helpers of the data-entry engine.
#include <cstring>
#include <new>

#include "entry/get_field.h"
#include "entry/picture.h"
#include "screen/error_code.h"

namespace entry {

int AllBlank(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ') return 0;
  }
  return 1;
}

// Picture literals held in the text are blanked too; the length stays the same.
void BlankText(char* text) {
  for (; *text != '\0'; ++text) *text = ' ';
}

char* MakePicture(const char* text, char character) {
  size_t n = std::strlen(text);
  // The parentheses zero the array, which supplies the terminator: the fill below covers only the
  // first n characters.
  char* picture = new (std::nothrow) char[n + 1]();
  if (picture == nullptr) {
    screen::SetErrorCode(kErrNoMemory);
    return nullptr;
  }
  std::memset(picture, character == '\0' ? 'x' : character, n);
  return picture;
}

}  // namespace entry
