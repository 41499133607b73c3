// Keystrokes as a PC keyboard gives them: the scan code of the key that
// types each character on a US keyboard, so a KeyCode from a script or a
// terminal becomes the same (scan code, character byte) pair the BIOS
// reports; and the names of the keys in the key notation.
#include "platform/keycodes.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<uint8_t, 128> MakeCharScanTable() {
  std::array<uint8_t, 128> t{};
  const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i) {
      t[static_cast<uint8_t>(rows[r][i])] = static_cast<uint8_t>(first[r] + i);
      t[static_cast<uint8_t>(shifted[r][i])] = static_cast<uint8_t>(first[r] + i);
    }
  t[' '] = 0x39;
  // Control characters come from Ctrl and the key of their letter, except
  // the ones with keys of their own.
  for (int c = 1; c <= 26; ++c) t[c] = t['a' + c - 1];
  t[0] = 0x03;    // Ctrl-@
  t[8] = 0x0E;    // Backspace
  t[9] = 0x0F;    // Tab
  t[10] = 0x1C;   // Ctrl-Enter
  t[13] = 0x1C;   // Enter
  t[27] = 0x01;   // Esc
  t[28] = 0x2B;   // Ctrl-backslash
  t[29] = 0x1B;   // Ctrl-]
  t[30] = 0x07;   // Ctrl-^
  t[31] = 0x0C;   // Ctrl-_
  t[127] = 0x0E;  // Ctrl-Backspace
  return t;
}

constexpr std::array<uint8_t, 128> kCharScan = MakeCharScanTable();

constexpr NamedKey kNamedKeys[] = {
    {"Enter", kKeyEnter},     {"Esc", kKeyEsc},           {"Tab", kKeyTab},
    {"S-Tab", kKeyShiftTab},  {"BS", kKeyBackspace},      {"Up", kKeyUp},
    {"Down", kKeyDown},       {"Left", kKeyLeft},         {"Right", kKeyRight},
    {"Home", kKeyHome},       {"End", kKeyEnd},           {"PgUp", kKeyPgUp},
    {"PgDn", kKeyPgDn},       {"Ins", kKeyIns},           {"Del", kKeyDel},
    {"F1", FunctionKey(1)},   {"F2", FunctionKey(2)},     {"F3", FunctionKey(3)},
    {"F4", FunctionKey(4)},   {"F5", FunctionKey(5)},     {"F6", FunctionKey(6)},
    {"F7", FunctionKey(7)},   {"F8", FunctionKey(8)},     {"F9", FunctionKey(9)},
    {"F10", FunctionKey(10)}, {"C-Left", kKeyCtrlLeft},   {"C-Right", kKeyCtrlRight},
    {"C-End", kKeyCtrlEnd},   {"C-PgDn", kKeyCtrlPgDn},   {"C-Home", kKeyCtrlHome},
    {"C-PgUp", kKeyCtrlPgUp}, {"C-Enter", kKeyCtrlEnter}, {"lt", '<'},
};

static_assert(kKeyAltX == 301 && kKeyF1 == 315 && kKeyUp == 328 && kKeyCtrlPgUp == 388,
              "the KeyCodes are those of the PC BIOS");

}  // namespace

std::span<const NamedKey> NamedKeys() {
  return kNamedKeys;
}

uint8_t ScanCodeForChar(uint8_t ch) {
  return ch < 128 ? kCharScan[ch] : 0;
}

uint8_t AltLetterScan(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  return kCharScan[static_cast<uint8_t>(letter)];
}

Keystroke KeystrokeFor(uint16_t keyCode) {
  Keystroke k;
  if (keyCode < 256) {
    k.ch = static_cast<uint8_t>(keyCode);
    k.scan = ScanCodeForChar(k.ch);
  } else {
    k.ch = 0;
    k.scan = static_cast<uint8_t>(keyCode - 256);
  }
  return k;
}

KeyCode KeyCodeOf(Keystroke k) {
  return k.ch != 0 ? k.ch : ExtendedKey(k.scan);
}

}  // namespace platform
