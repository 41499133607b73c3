// Snapshots of the displayed screen in the dump format:
//
//   screen / 25 rows of CP437 glyphs as UTF-8 / cursor ROW COL or cursor
//   hidden / beeps N / attributes / 25 rows of 80 hex attribute bytes / end
//
// The formatter writes into a fixed buffer without allocating, so the
// signal handlers can leave a final snapshot when the program is killed.
#include <unistd.h>

#include <string>

#include "platform/pc.h"
#include "platform/snapshot.h"
#include "platform/state.h"

namespace platform {
namespace detail {
namespace {

struct Out {
  char* buf;
  size_t cap;
  size_t len = 0;
  void Put(char c) {
    if (len < cap) buf[len++] = c;
  }
  void Put(const char* s) {
    while (*s) Put(*s++);
  }
  void PutInt(int n) {
    char digits[12];
    int k = 0;
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    if (n < 0) Put('-');
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (k > 0) Put(digits[--k]);
  }
  void PutUtf8(char32_t c) {
    if (c < 0x80) {
      Put(static_cast<char>(c));
    } else if (c < 0x800) {
      Put(static_cast<char>(0xC0 | (c >> 6)));
      Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      Put(static_cast<char>(0xE0 | (c >> 12)));
      Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      Put(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
};

char snapshotBuffer[kSnapshotMaxBytes];

}  // namespace

size_t FormatSnapshot(char* buf, size_t cap) {
  const PlatformState& s = State();
  const uint8_t* video = s.options.mono ? s.monoVideo : s.colorVideo;
  Out out{buf, cap};
  out.Put("screen\n");
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col)
      out.PutUtf8(Cp437ToUnicode(video[(row * kScreenCols + col) * 2]));
    out.Put('\n');
  }
  if (s.cursorRow >= 0 && s.cursorRow < kScreenRows && s.cursorCol >= 0 &&
      s.cursorCol < kScreenCols) {
    out.Put("cursor ");
    out.PutInt(s.cursorRow);
    out.Put(' ');
    out.PutInt(s.cursorCol);
    out.Put('\n');
  } else {
    out.Put("cursor hidden\n");
  }
  out.Put("beeps ");
  out.PutInt(s.beeps);
  out.Put("\nattributes\n");
  static const char kHex[] = "0123456789abcdef";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const uint8_t a = video[(row * kScreenCols + col) * 2 + 1];
      out.Put(kHex[a >> 4]);
      out.Put(kHex[a & 15]);
    }
    out.Put('\n');
  }
  out.Put("end\n");
  return out.len;
}

void WriteSnapshotNow() {
  const int fd = State().dumpFd;
  if (fd < 0) return;
  WriteAll(fd, snapshotBuffer, FormatSnapshot(snapshotBuffer, sizeof snapshotBuffer));
}

}  // namespace detail

std::string Snapshot() {
  std::string text(detail::kSnapshotMaxBytes, '\0');
  text.resize(detail::FormatSnapshot(text.data(), text.size()));
  return text;
}

void WriteSnapshot() {
  detail::WriteSnapshotNow();
}

}  // namespace platform
