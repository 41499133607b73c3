// The key reader: BIOS keystrokes as KeyCodes, a queue of keys pushed back by
// the program, the help and window-move hot keys handled wherever a key is
// awaited, the idle hook and key filter, the key-binding words shared by every
// key loop, and the beep that refuses a key.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace screen {

// The character byte, or 256 + the BIOS scan code for a key without one.
using KeyCode = uint16_t;

// Keys by name, for the key loops and tests.
inline constexpr KeyCode kKeyBackspace = 8;
inline constexpr KeyCode kKeyTab = 9;
inline constexpr KeyCode kKeyCtrlEnter = 10;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyShiftTab = 271;
inline constexpr KeyCode kKeyAltX = 301;
inline constexpr KeyCode kKeyF1 = 315;
inline constexpr KeyCode kKeyF2 = 316;
inline constexpr KeyCode kKeyF10 = 324;
inline constexpr KeyCode kKeyHome = 327;
inline constexpr KeyCode kKeyUp = 328;
inline constexpr KeyCode kKeyPgUp = 329;
inline constexpr KeyCode kKeyLeft = 331;
inline constexpr KeyCode kKeyRight = 333;
inline constexpr KeyCode kKeyEnd = 335;
inline constexpr KeyCode kKeyDown = 336;
inline constexpr KeyCode kKeyPgDn = 337;
inline constexpr KeyCode kKeyIns = 338;
inline constexpr KeyCode kKeyDel = 339;
inline constexpr KeyCode kKeyCtrlLeft = 371;
inline constexpr KeyCode kKeyCtrlRight = 372;
inline constexpr KeyCode kKeyCtrlEnd = 373;
inline constexpr KeyCode kKeyCtrlPgDn = 374;
inline constexpr KeyCode kKeyCtrlHome = 375;
inline constexpr KeyCode kKeyCtrlPgUp = 388;
// A character typed on the terminal that the PC character set lacks.
inline constexpr KeyCode kKeyNoSuchChar = 511;

// Key-binding words. They never change in this system, except that the live
// help key (HelpKey()) starts as KeyHelp and may be changed by SetHelpKey.
inline constexpr KeyCode KeyPrevField = 328;
inline constexpr KeyCode KeyNextField = 336;
inline constexpr KeyCode KeyCursorRight = 333;
inline constexpr KeyCode KeyCursorLeft = 331;
inline constexpr KeyCode KeyCursorUp = 328;
inline constexpr KeyCode KeyCursorDown = 336;
inline constexpr KeyCode KeyPageDown = 337;
inline constexpr KeyCode KeyPageUp = 329;
inline constexpr KeyCode KeyMenuUp = 328;
inline constexpr KeyCode KeyMenuDown = 336;
inline constexpr KeyCode KeyMenuLeft = 331;
inline constexpr KeyCode KeyMenuRight = 333;
inline constexpr KeyCode KeyListNext = 335;
inline constexpr KeyCode KeyListPrev = 327;
inline constexpr KeyCode KeyListPageDown = 373;
inline constexpr KeyCode KeyListPageUp = 375;
inline constexpr KeyCode KeyBackspace = 8;
inline constexpr KeyCode KeyDelete = 339;
inline constexpr KeyCode KeyInsert = 338;
inline constexpr KeyCode KeyAcceptAll = 10;
inline constexpr KeyCode KeyEscape = 27;
inline constexpr KeyCode KeyHelp = 315;
inline constexpr KeyCode KeyMoveWindow = 316;
inline constexpr KeyCode KeyDecimalSwitch = 339;
inline constexpr KeyCode KeyMoveEnd = 316;
inline constexpr char DecimalPointChar = '.';
inline constexpr char CurrencyChar = '$';

constexpr int kKeyQueueSize = 99;

using HelpHookFn = void (*)();
using IdleHookFn = void (*)();
// Takes the key just read; returns the key to use, or 0 to discard it.
using KeyFilterFn = KeyCode (*)(KeyCode);

KeyCode GetKey();
int PushKey(KeyCode key);  // 0, or -1 when 99 keys are queued
int KeyReady();            // 1 when a pushed or typed key is waiting
// 1 when the key last returned by GetKey was an extended key.
int LastKeyExtended();

const char* SetHelpTopic(const char* topic);  // returns the previous topic
const char* HelpTopic();
HelpHookFn SetHelpHook(HelpHookFn fn);
IdleHookFn SetIdleHook(IdleHookFn fn);
KeyFilterFn SetKeyFilter(KeyFilterFn fn);
KeyCode SetHelpKey(KeyCode key);  // returns the previous help key
KeyCode HelpKey();

// 100 Hz for 100 ms: the answer to a refused key.
void Beep();

}  // namespace screen
