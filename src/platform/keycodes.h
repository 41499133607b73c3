// The key vocabulary of the PC keyboard, named once: the scan codes of the
// keys without a character, the KeyCodes every key loop compares with, and
// the names the key notation gives them (see keycodes.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "platform/pc.h"

namespace platform {

// Scan codes of the keys without a character, and of the few keys with one
// that the terminal's decoder names.
enum Scan : uint8_t {
  kScanEsc = 0x01,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanShiftTab = 0x0F,
  kScanEnter = 0x1C,
  kScanX = 0x2D,   // the X key: Alt-X
  kScanF1 = 0x3B,  // F1-F10 are 0x3B-0x44
  kScanF10 = 0x44,
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanPgUp = 0x49,
  kScanLeft = 0x4B,
  kScanRight = 0x4D,
  kScanEnd = 0x4F,
  kScanDown = 0x50,
  kScanPgDn = 0x51,
  kScanIns = 0x52,
  kScanDel = 0x53,
  // F1-F10 with Shift, Ctrl and Alt each run of ten from here.
  kScanShiftF1 = 0x54,
  kScanCtrlF1 = 0x5E,
  kScanAltF1 = 0x68,
  kScanCtrlLeft = 0x73,
  kScanCtrlRight = 0x74,
  kScanCtrlEnd = 0x75,
  kScanCtrlPgDn = 0x76,
  kScanCtrlHome = 0x77,
  kScanCtrlPgUp = 0x84,
  // F11 and F12, plain and with Shift, Ctrl and Alt, two by two.
  kScanF11 = 0x85,
  kScanShiftF11 = 0x87,
  kScanCtrlF11 = 0x89,
  kScanAltF11 = 0x8B,
  kScanCtrlUp = 0x8D,
  kScanCtrlDown = 0x91,
  kScanCtrlIns = 0x92,
  kScanCtrlDel = 0x93,
  kScanCtrlTab = 0x94,
  kScanAltHome = 0x97,
  kScanAltUp = 0x98,
  kScanAltPgUp = 0x99,
  kScanAltLeft = 0x9B,
  kScanAltRight = 0x9D,
  kScanAltEnd = 0x9F,
  kScanAltDown = 0xA0,
  kScanAltPgDn = 0xA1,
  kScanAltIns = 0xA2,
  kScanAltDel = 0xA3,
  // No PC key has it: the keystroke of a character typed on the terminal
  // that the PC character set lacks, so that it is refused like any key.
  kScanNoSuchChar = 0xFF,
};

// The character byte, or 256 + the BIOS scan code for a key without one.
using KeyCode = uint16_t;

constexpr KeyCode ExtendedKey(uint8_t scan) {
  return static_cast<KeyCode>(256 + scan);
}
// F1-F10 by number.
constexpr KeyCode FunctionKey(int n) {
  return ExtendedKey(static_cast<uint8_t>(kScanF1 + n - 1));
}

// Keys by name, for the key loops and tests.
inline constexpr KeyCode kKeyBackspace = 8;
inline constexpr KeyCode kKeyTab = 9;
inline constexpr KeyCode kKeyCtrlEnter = 10;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyShiftTab = ExtendedKey(kScanShiftTab);
inline constexpr KeyCode kKeyAltX = ExtendedKey(kScanX);
inline constexpr KeyCode kKeyF1 = FunctionKey(1);
inline constexpr KeyCode kKeyF2 = FunctionKey(2);
inline constexpr KeyCode kKeyF3 = FunctionKey(3);
inline constexpr KeyCode kKeyF4 = FunctionKey(4);
inline constexpr KeyCode kKeyF10 = FunctionKey(10);
inline constexpr KeyCode kKeyHome = ExtendedKey(kScanHome);
inline constexpr KeyCode kKeyUp = ExtendedKey(kScanUp);
inline constexpr KeyCode kKeyPgUp = ExtendedKey(kScanPgUp);
inline constexpr KeyCode kKeyLeft = ExtendedKey(kScanLeft);
inline constexpr KeyCode kKeyRight = ExtendedKey(kScanRight);
inline constexpr KeyCode kKeyEnd = ExtendedKey(kScanEnd);
inline constexpr KeyCode kKeyDown = ExtendedKey(kScanDown);
inline constexpr KeyCode kKeyPgDn = ExtendedKey(kScanPgDn);
inline constexpr KeyCode kKeyIns = ExtendedKey(kScanIns);
inline constexpr KeyCode kKeyDel = ExtendedKey(kScanDel);
inline constexpr KeyCode kKeyCtrlLeft = ExtendedKey(kScanCtrlLeft);
inline constexpr KeyCode kKeyCtrlRight = ExtendedKey(kScanCtrlRight);
inline constexpr KeyCode kKeyCtrlEnd = ExtendedKey(kScanCtrlEnd);
inline constexpr KeyCode kKeyCtrlPgDn = ExtendedKey(kScanCtrlPgDn);
inline constexpr KeyCode kKeyCtrlHome = ExtendedKey(kScanCtrlHome);
inline constexpr KeyCode kKeyCtrlPgUp = ExtendedKey(kScanCtrlPgUp);
// A character typed on the terminal that the PC character set lacks.
inline constexpr KeyCode kKeyNoSuchChar = ExtendedKey(kScanNoSuchChar);

// A key's name in the key notation (<Up>, <F1>, ...).
struct NamedKey {
  const char* name;
  KeyCode keyCode;
};
// Every named key; the first name of a KeyCode is the one the notation
// writes.
std::span<const NamedKey> NamedKeys();

// The scan code of the key that types `ch` (0 for bytes above 127).
uint8_t ScanCodeForChar(uint8_t ch);
// The scan code of a letter's key (either case), 0 for a non-letter; Alt and
// the letter give character 0 with this scan code.
uint8_t AltLetterScan(char letter);
// The KeyCode of a keystroke: the character byte, or 256 + the scan code.
KeyCode KeyCodeOf(Keystroke k);

}  // namespace platform
