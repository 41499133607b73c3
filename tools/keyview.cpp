// keyview: starts the terminal backend and shows each key it reads as its
// KeyCode (the character byte, or 256 + the scan code for a key without
// one), with a frame of box-drawing glyphs and a row of colours around it.
// Ctrl-Q ends it. For the terminal tests:
//
//   keyview [--mono] [--log FILE] [--dump FILE] [--fatal | --crash] [--block-hangup]
//
//   --log FILE   also appends each KeyCode to FILE, one per line
//   --dump FILE  snapshots to FILE (a final one at the end)
//   --fatal      Ctrl-Q ends as a fatal error does: a message, status 1
//   --crash      Ctrl-Q raises SIGSEGV
//   --block-hangup  starts with SIGHUP blocked, as a parent's mask may leave it
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keycodes.h"
#include "platform/pc.h"

namespace {

uint8_t* video = nullptr;

void Put(int row, int col, uint8_t ch, uint8_t attr) {
  video[(row * 80 + col) * 2] = ch;
  video[(row * 80 + col) * 2 + 1] = attr;
}

void Text(int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < 80; ++i)
    Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
}

void DrawFrame() {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) Put(r, c, ' ', 0x07);
  // A double-line frame with a title, as the program's windows have.
  Put(0, 0, 0xC9, 0x1F);
  Put(0, 79, 0xBB, 0x1F);
  Put(12, 0, 0xC8, 0x1F);
  Put(12, 79, 0xBC, 0x1F);
  for (int c = 1; c < 79; ++c) {
    Put(0, c, 0xCD, 0x1F);
    Put(12, c, 0xCD, 0x1F);
  }
  for (int r = 1; r < 12; ++r) {
    Put(r, 0, 0xBA, 0x1F);
    Put(r, 79, 0xBA, 0x1F);
  }
  Text(0, 33, " Key viewer ", 0x1E);
  Text(2, 2, "Keys:", 0x07);
  Text(14, 2, "Colours:", 0x07);
  const uint8_t colours[] = {0x1F, 0x4E, 0x2A, 0x70, 0x0C, 0xCF, 0x01, 0x0F};
  for (int i = 0; i < 8; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, " %02x ", colours[i]);
    Text(14, 12 + i * 5, label, colours[i]);
  }
  Text(16, 2, "Glyphs:", 0x07);
  for (int ch = 1; ch < 32; ++ch) Put(16, 11 + ch, static_cast<uint8_t>(ch), 0x07);
  const uint8_t more[] = {0x7F, 0xAF, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDA, 0xC4,
                          0xBF, 0xC0, 0xD9, 0xB3, 0xC5, 0xE1, 0xF8, 0xFE, 0x00, 0xFF};
  for (int i = 0; i < 20; ++i) Put(16, 44 + i, more[i], 0x07);
  Text(18, 2, "Ctrl-Q ends.", 0x07);
  Put(24, 79, '#', 0x4F);  // the bottom-right cell
}

}  // namespace

int main(int argc, char** argv) {
  platform::PlatformOptions options;
  options.backend = platform::Backend::Terminal;
  std::string logPath;
  bool fatal = false, crash = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mono") {
      options.mono = true;
    } else if (arg == "--log" && i + 1 < argc) {
      logPath = argv[++i];
    } else if (arg == "--dump" && i + 1 < argc) {
      options.dumpFile = argv[++i];
    } else if (arg == "--fatal") {
      fatal = true;
    } else if (arg == "--crash") {
      crash = true;
    } else if (arg == "--block-hangup") {
      sigset_t hup;
      sigemptyset(&hup);
      sigaddset(&hup, SIGHUP);
      sigprocmask(SIG_BLOCK, &hup, nullptr);
    } else {
      std::fprintf(stderr,
                   "usage: keyview [--mono] [--log FILE] [--dump FILE] [--fatal|--crash] "
                   "[--block-hangup]\n");
      return 2;
    }
  }
  std::FILE* log = logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "a");
  std::string error;
  if (!platform::StartPlatform(options, error)) {
    std::fprintf(stderr, "keyview: %s\n", error.c_str());
    return 1;
  }
  const bool mono = (platform::BiosEquipmentWord() & 0x30) == 0x30;
  video = platform::VideoMemory(mono ? platform::kMonoSegment : platform::kColorSegment);
  DrawFrame();
  std::string recent;
  for (int count = 0;; ++count) {
    platform::BiosSetCursor(2, 8 + static_cast<int>(recent.size() % 70));
    const platform::Keystroke k = platform::BiosReadKey();
    const uint16_t code = platform::KeyCodeOf(k);
    if (log) {
      std::fprintf(log, "%u\n", code);
      std::fflush(log);
    }
    if (code == 17) {
      if (log) std::fclose(log);
      if (crash) ::raise(SIGSEGV);
      if (fatal) {
        platform::StdoutWrite("\nTERMINAL ERROR: keyview was asked to fail\n");
        platform::ProcessExit(1);
      }
      platform::StdoutWrite("keyview ended\n");
      platform::ProcessExit(0);
    }
    char line[80];
    std::snprintf(line, sizeof line, "key %-3u  scan %02x  char %02x  %-10s", code, k.scan, k.ch,
                  platform::KeyNotation(code).c_str());
    Text(4 + count % 7, 2, line, 0x0A);
    recent += std::to_string(code) + " ";
    if (recent.size() > 66) recent.erase(0, recent.find(' ', recent.size() - 60) + 1);
    Text(3, 2, std::string(76, ' '), 0x07);
    Text(3, 2, recent, 0x0E);
  }
}
