// Drawing a field from its edit buffer. A numeric field's buffer is first
// normalised (an empty part shows as zero) and then formatted through its
// picture; a text field gets its picture's literals put back into the buffer
// and shows the part of the buffer the editor has scrolled to.
#include <cstring>
#include <string>

#include "entry/entry_state.h"
#include "entry/get_field.h"
#include "entry/picture.h"
#include "screen/error_code.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {
namespace {

void NormaliseNumber(char* buffer, const char* picture) {
  const size_t length = std::strlen(buffer);
  const bool picturePoint = std::strchr(picture, kDecimalPoint) != nullptr;
  if (picturePoint && std::strchr(buffer, kDecimalPoint) == nullptr && AllBlank(buffer)) {
    const size_t decimals = static_cast<size_t>(PictureDecimals(picture));
    if (decimals < length) buffer[length - 1 - decimals] = kDecimalPoint;
  }
  if (std::strchr(picture, '-') == nullptr) {
    char* minus = std::strchr(buffer, '-');
    if (minus != nullptr) *minus = ' ';
  }
  const char* point = std::strchr(buffer, kDecimalPoint);
  if (picturePoint && point != nullptr) {
    const size_t pointIndex = static_cast<size_t>(point - buffer);
    for (size_t k = length; k-- > pointIndex + 1;) {
      if (buffer[k] == ' ') buffer[k] = '0';
      if (buffer[k] != '0') break;
    }
    if (pointIndex > 0 && buffer[pointIndex - 1] == ' ') buffer[pointIndex - 1] = '0';
  } else if (length > 0 && buffer[length - 1] == ' ') {
    buffer[length - 1] = '0';
  }
}

// Writes at (row, column) of `window`, or of the current output context for
// window 0.
void WriteField(int window, int row, int column, const char* text, int attribute) {
  if (window > 0) {
    screen::WindowWriteAt(static_cast<screen::WindowId>(window), row, column, text, attribute);
  } else {
    screen::WriteAtAttr(row, column, text, attribute);
  }
}

}  // namespace

void SettleFieldBuffer(GetField* field) {
  if (field == nullptr || field->tag != kGetFieldTag || field->buffer == nullptr) return;
  if (!FieldEditable(field) && !FieldVisible(field)) return;  // as ShowField leaves it
  const char* picture = field->effectivePicture;
  if (field->numeric) {
    NormaliseNumber(field->buffer, picture);
    return;
  }
  for (size_t k = 0; field->buffer[k] != '\0' && picture[k] != '\0'; ++k) {
    if (!IsPlaceholder(static_cast<unsigned char>(picture[k]))) field->buffer[k] = picture[k];
  }
}

int ShowField(GetField* field, int window, int attribute, int firstColumn) {
  if (field == nullptr || field->tag != kGetFieldTag) {
    screen::SetErrorCode(kErrNotList);
    return -1;
  }
  if (!FieldEditable(field) && !FieldVisible(field)) {
    screen::SetErrorCode(kErrNoAccess);
    return 0;
  }
  const char* picture = field->effectivePicture;
  SettleFieldBuffer(field);
  if (field->numeric) {
    std::string shown(std::strlen(picture) + 1, '\0');
    FormatNumber(shown.data(), field->buffer, picture);
    WriteField(window, field->row, field->column, shown.c_str(), attribute);
    return 0;
  }

  const size_t length = std::strlen(field->buffer);
  const size_t from = firstColumn > 0 ? static_cast<size_t>(firstColumn) : 0;
  std::string shown;
  if (from < length) {
    shown.assign(field->buffer + from, std::min<size_t>(field->displayWidth, length - from));
  }
  if (window > 0) {
    // The window's cursor and view stay put while the field is drawn: the
    // editor puts the cursor afterwards, and a window narrower than the
    // field must not scroll along it on every redraw.
    screen::WindowDrawAt(static_cast<screen::WindowId>(window), field->row, field->column,
                         shown.c_str(), attribute);
  } else {
    if (!shown.empty()) screen::WriteAtAttr(field->row, field->column, shown.c_str(), attribute);
    screen::SetCursor(field->row, field->column);
  }
  return 0;
}

}  // namespace entry
