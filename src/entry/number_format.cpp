// Number buffers: formatting them through numeric pictures, making them from
// the caller's numbers and putting number texts into them.
//
// A number buffer is as long as its picture; the integer digits (and a sign)
// stand right-aligned before the decimal point with blanks to their left, the
// decimal places follow the point at the picture's own index.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "entry/get_field.h"
#include "entry/picture.h"
#include "screen/error_code.h"

namespace entry {
namespace {

// Converts between the caller's numbers, the plain number buffer and the text shown through a
// picture. MakeNumberBuffer allocates a buffer and fills it through FormatInt or FormatReal, which
// both print the value and leave the placing to AlignNumber. PutNumberText overwrites an existing
// buffer from a text, and FormatNumber builds the display text without touching the buffer.
// AlignNumber and PutNumberText take the width from strlen of the buffer, so it must be filled
// with blanks and terminated beforehand.
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+';
}
bool IsSign(char c) {
  return c == '-' || c == '+';
}
bool IsDigitPosition(char c) {
  return c == '#' || c == '-' || c == kCurrency || c == '*';
}

size_t PointIndex(const char* text) {
  const char* point = std::strchr(text, kDecimalPoint);
  return point != nullptr ? static_cast<size_t>(point - text) : std::strlen(text);
}

}  // namespace

// Output needs room for the picture's length plus a NUL. Digits are copied leftwards from the
// point: "  1234.50" through "##,###.##" gives " 1,234.50". The result is 1 when the integer
// positions are used up.
int FormatNumber(char* output, const char* text, const char* picture) {
  const int pictureLength = static_cast<int>(std::strlen(picture));
  const int textLength = static_cast<int>(std::strlen(text));
  const int i = static_cast<int>(PointIndex(text));
  const int j = static_cast<int>(PointIndex(picture));
  if (pictureLength == 0) {
    output[0] = '\0';
    return 0;
  }

  char fill = ' ';
  int lead = 0;
  bool repeat = false;
  // Any other first character is a fill that keeps position 0 for itself, and doubling it repeats
  // it. For 42, "*####" gives "  *42" and "**###" gives "***42".
  if (picture[0] != '#' && picture[0] != '-') {
    fill = picture[0];
    lead = 1;
    repeat = picture[1] == picture[0];
  }

  int t = i - 1;
  int p = j - 1;
  while (t >= 0 && p >= lead) {
    const char c = text[t];
    if (!IsNumberChar(c)) break;
    if (IsDigitPosition(picture[p])) {
      output[p--] = c;
      --t;
    } else if (IsSign(c)) {
      // The sign takes the place of a literal, so -123 through "###,###" shows "-123" and not
      // "-,123".
      output[p--] = c;
      --t;
      if (t < 0 || IsNumberChar(text[t])) break;
    } else {
      // A literal shows only with a digit to its left; the digit takes the
      // next position.
      output[p] = picture[p];
      --p;
    }
  }

  const bool remaining = t >= 0 && IsNumberChar(text[t]);
  const char leadChar = lead < textLength ? text[lead] : '\0';
  // A leading zero does not count as full, so a "#" field showing 0 can still take a digit.
  const int full = (p < lead && leadChar != '0') ? 1 : 0;

  // Digits are left over, so asterisks replace the integer part instead of a shortened number:
  // "1234" through "##" gives "**".
  if (p < lead && remaining) {
    output[0] = fill;
    for (int k = lead; k < j; ++k) output[k] = '*';
  } else if (p >= 0) {
    output[p] = fill;
    for (int k = p - 1; k >= 0; --k) output[k] = repeat ? fill : ' ';
  }

  if (j < pictureLength || i < textLength) {
    output[j] = kDecimalPoint;
    const char* places = i < textLength ? text + i + 1 : "";
    int k = j + 1;
    for (; k < pictureLength && *places != '\0'; ++k) output[k] = *places++;
    for (; k < pictureLength; ++k) output[k] = '0';
  }
  // Has to come last: when only the text has a point, the point was just written at this index and
  // is overwritten here.
  output[pictureLength] = '\0';
  return full;
}

char* AlignNumber(char* buffer, const char* text, int decimals) {
  std::string number(text);
  const size_t point = number.find(kDecimalPoint);
  if (point != std::string::npos) {
    // With two decimals "1.999000000" becomes "1.99"; with none the point goes as well.
    if (decimals <= 0) {
      number.resize(point);
    } else {
      // Cut, never round; a conversion that gave fewer places than asked
      // for is padded so the point stays where the picture has it.
      number.resize(point + 1 + static_cast<size_t>(decimals), '0');
    }
  }
  while (!number.empty() && number.back() == ' ') number.pop_back();

  const size_t width = std::strlen(buffer);
  if (number.size() <= width) {
    std::memset(buffer, ' ', width - number.size());
    std::memcpy(buffer + width - number.size(), number.data(), number.size());
  } else {
    std::memset(buffer, '*', width);
  }
  return buffer;
}

char* FormatInt(char* buffer, int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return AlignNumber(buffer, text, 0);
}

char* FormatReal(char* buffer, double value, int decimals) {
  // The longest double has 309 integer digits; with sign, point and nine places that makes 320
  // characters, which fit.
  char text[400];
  std::snprintf(text, sizeof text, "%.9lf", value);
  return AlignNumber(buffer, text, decimals);
}

char* FormatRealLong(char* buffer, double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.16f", value);
  return AlignNumber(buffer, text, decimals);
}

int PictureDecimals(const char* picture) {
  if (picture == nullptr) return 0;
  const char* point = std::strchr(picture, kDecimalPoint);
  return point != nullptr ? static_cast<int>(std::strlen(point + 1)) : 0;
}

// Both results are null until everything has succeeded, so after a failure the caller has nothing
// to free. On success the caller owns the buffer, and the picture only when it is not the one
// passed in.
int MakeNumberBuffer(const void* value, const char* picture, unsigned flags, char** buffer,
                     const char** effectivePicture) {
  *buffer = nullptr;
  *effectivePicture = nullptr;
  size_t length = 0;
  char* generated = nullptr;
  if (picture != nullptr && picture[0] != '\0') {
    length = std::strlen(picture);
  } else if (flags & IntValue) {
    // Six positions hold every int16_t, as the longest, -32768, takes six.
    length = 6;
  } else if (flags & RealValue) {
    length = 20;
  } else {
    return -1;
  }

  char* made = new (std::nothrow) char[length + 1]();
  if (made == nullptr) {
    screen::SetErrorCode(kErrNoMemory);
    return -1;
  }
  // The blanks give AlignNumber its width and MakePicture a text of the right length to work from.
  std::memset(made, ' ', length);
  if (picture == nullptr || picture[0] == '\0') {
    generated = MakePicture(made, '#');
    if (generated == nullptr) {
      delete[] made;
      return -1;
    }
  }
  const char* pictureUsed = generated != nullptr ? generated : picture;

  // With a picture but neither type flag, the value is not read and the buffer stays blank.
  if (flags & IntValue) {
    FormatInt(made, *static_cast<const int16_t*>(value));
  } else if (flags & RealValue) {
    FormatReal(made, *static_cast<const double*>(value), PictureDecimals(pictureUsed));
  }
  *buffer = made;
  *effectivePicture = pictureUsed;
  return 0;
}

int PutNumberText(char* buffer, const char* text) {
  const size_t bufferLength = std::strlen(buffer);
  const size_t textLength = std::strlen(text);
  const size_t bp = PointIndex(buffer);
  const size_t tp = PointIndex(text);

  // The buffer's own point stays put and the places are cut or padded to fit: "12.5" put into "
  // 0.00" gives " 12.50".
  if (bp < bufferLength) {
    const char* places = tp < textLength ? text + tp + 1 : "";
    size_t k = bp + 1;
    for (; k < bufferLength && *places != '\0'; ++k) buffer[k] = *places++;
    for (; k < bufferLength; ++k) buffer[k] = '0';
  }

  // The integer part of the text without the blanks around it.
  size_t from = 0;
  size_t to = tp;
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  size_t k = bp;
  while (k > 0 && to > from) buffer[--k] = text[--to];
  while (k > 0) buffer[--k] = ' ';
  return 0;
}

}  // namespace entry
