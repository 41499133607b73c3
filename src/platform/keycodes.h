// Scan codes of the PC keyboard (see keycodes.cpp).
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace platform {

// Scan codes of the keys without a character.
enum Scan : uint8_t {
  kScanShiftTab = 0x0F,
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
  kScanCtrlLeft = 0x73,
  kScanCtrlRight = 0x74,
  kScanCtrlEnd = 0x75,
  kScanCtrlPgDn = 0x76,
  kScanCtrlHome = 0x77,
  kScanCtrlPgUp = 0x84,
  // No PC key has it: the keystroke of a character typed on the terminal
  // that the PC character set lacks, so that it is refused like any key.
  kScanNoSuchChar = 0xFF,
};

// The scan code of the key that types `ch` (0 for bytes above 127).
uint8_t ScanCodeForChar(uint8_t ch);
// The scan code of a letter's key (either case), 0 for a non-letter; Alt and
// the letter give character 0 with this scan code.
uint8_t AltLetterScan(char letter);
// The KeyCode of a keystroke: the character byte, or 256 + the scan code.
uint16_t KeyCodeOf(Keystroke k);

}  // namespace platform
