// Showing a number through a picture without a field.
#include <cstring>
#include <string>

#include "entry/picture.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {

// Draws a number without a field: MakeNumberBuffer supplies an edit buffer and a picture,
// FormatNumber merges them, and the result is written at the given place. A failure to make the
// buffer returns before anything is drawn.
int ShowNumber(int row, int column, const void* value, const char* picture, unsigned flags,
               int attribute) {
  char* buffer = nullptr;
  const char* usedPicture = nullptr;
  if (MakeNumberBuffer(value, picture, flags, &buffer, &usedPicture) != 0) return -1;
  std::string shown(std::strlen(usedPicture) + 1, '\0');
  FormatNumber(shown.data(), buffer, usedPicture);
  if (attribute == -1) {
    attribute = screen::OpenWindowCount() > 0 ? screen::Window(screen::CurrentWindow())->textAttr
                                              : screen::kNoWindowTextAttr;
  }
  screen::WriteAtAttr(row, column, shown.c_str(), attribute);
  // A generated picture belongs to this function, the caller's own does not; comparing the
  // pointers tells them apart.
  if (usedPicture != picture) delete[] usedPicture;
  delete[] buffer;
  return 0;
}

int ShowNumber(int row, int column, const void* value, const char* picture, unsigned flags) {
  return ShowNumber(row, column, value, picture, flags, -1);
}

}  // namespace entry
