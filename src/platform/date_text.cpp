// The date and time texts (see date_text.h).
#include "platform/date_text.h"

#include <cstdio>
#include <cstring>

#include "platform/pc.h"

namespace platform {

namespace {

void ZeroPad(char* text) {
  for (; *text; ++text) {
    if (*text == ' ') *text = '0';
  }
}

// The caller's buffer holds exactly the documented length and a nul.
void CopyCut(char* dest, const char* text, size_t length) {
  size_t n = std::strlen(text);
  if (n > length) n = length;
  std::memcpy(dest, text, n);
  dest[n] = '\0';
}

}  // namespace

void TimeText(char* buffer) {
  DosTime t = DosGetTime();
  char text[64];
  std::snprintf(text, sizeof text, "%2d:%2d:%2d.%2d", t.hour, t.minute, t.second, t.hundredths);
  ZeroPad(text);
  CopyCut(buffer, text, 11);
}

int DateText(char* buffer) {
  DosDate d = DosGetDate();
  char text[64];
  std::snprintf(text, sizeof text, "%2d/%2d/%2d", d.month, d.day, d.year % 100);
  ZeroPad(text);
  CopyCut(buffer, text, 8);
  return d.year / 100;
}

}  // namespace platform
