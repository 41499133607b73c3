// The key reader: BIOS keystrokes as KeyCodes, a queue of keys pushed back by
// the program, the help and window-move hot keys handled wherever a key is
// awaited, the idle hook and key filter, the key-binding words shared by every
// key loop, and the beep that refuses a key.
#pragma once

#include <cstdint>

#include "platform/keycodes.h"
#include "platform/pc.h"

namespace screen {

// The key vocabulary of the PC keyboard (platform/keycodes.h).
using platform::KeyCode;

using platform::kKeyAltX;
using platform::kKeyBackspace;
using platform::kKeyCtrlEnd;
using platform::kKeyCtrlEnter;
using platform::kKeyCtrlHome;
using platform::kKeyCtrlLeft;
using platform::kKeyCtrlPgDn;
using platform::kKeyCtrlPgUp;
using platform::kKeyCtrlRight;
using platform::kKeyDel;
using platform::kKeyDown;
using platform::kKeyEnd;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyF1;
using platform::kKeyF10;
using platform::kKeyF2;
using platform::kKeyF3;
using platform::kKeyF4;
using platform::kKeyHome;
using platform::kKeyIns;
using platform::kKeyLeft;
using platform::kKeyNoSuchChar;
using platform::kKeyPgDn;
using platform::kKeyPgUp;
using platform::kKeyRight;
using platform::kKeyShiftTab;
using platform::kKeyTab;
using platform::kKeyUp;

// Key-binding words. They never change in this system, except that the live
// help key (HelpKey()) starts as KeyHelp and may be changed by SetHelpKey.
inline constexpr KeyCode KeyPrevField = kKeyUp;
inline constexpr KeyCode KeyNextField = kKeyDown;
inline constexpr KeyCode KeyCursorRight = kKeyRight;
inline constexpr KeyCode KeyCursorLeft = kKeyLeft;
inline constexpr KeyCode KeyCursorUp = kKeyUp;
inline constexpr KeyCode KeyCursorDown = kKeyDown;
inline constexpr KeyCode KeyPageDown = kKeyPgDn;
inline constexpr KeyCode KeyPageUp = kKeyPgUp;
inline constexpr KeyCode KeyMenuUp = kKeyUp;
inline constexpr KeyCode KeyMenuDown = kKeyDown;
inline constexpr KeyCode KeyMenuLeft = kKeyLeft;
inline constexpr KeyCode KeyMenuRight = kKeyRight;
inline constexpr KeyCode KeyListNext = kKeyEnd;
inline constexpr KeyCode KeyListPrev = kKeyHome;
inline constexpr KeyCode KeyListPageDown = kKeyCtrlEnd;
inline constexpr KeyCode KeyListPageUp = kKeyCtrlHome;
inline constexpr KeyCode KeyBackspace = kKeyBackspace;
inline constexpr KeyCode KeyDelete = kKeyDel;
inline constexpr KeyCode KeyInsert = kKeyIns;
inline constexpr KeyCode KeyAcceptAll = kKeyCtrlEnter;
inline constexpr KeyCode KeyEscape = kKeyEsc;
inline constexpr KeyCode KeyHelp = kKeyF1;
inline constexpr KeyCode KeyMoveWindow = kKeyF2;
inline constexpr KeyCode KeyDecimalSwitch = kKeyDel;
inline constexpr KeyCode KeyMoveEnd = kKeyF2;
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
