// Terminal input to BIOS keystrokes (see terminal_input.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace platform::detail {

// One unit of terminal input as ncurses gives it: a key code it decoded
// (KEY_F(1), or a code it assigned at run time), or a character.
struct TermInput {
  bool isKeyCode = false;
  int value = 0;  // the ncurses key code, or the character (a Unicode code point)
};

// Turns terminal input into keystrokes. Escape sequences that ncurses did
// not know arrive as their characters; the decoder recognises the xterm,
// rxvt and Linux console forms itself and swallows the rest whole. Esc
// followed at once by a letter is Alt and the letter; by a digit, a function
// key (Alt-1 ... Alt-0 give F1 ... F10).
class KeyDecoder {
 public:
  // Keys that ncurses knows by a code assigned at run time (kLFT5 ...).
  void SetKeyCode(int code, Keystroke k) { runtimeCodes_[code] = k; }
  void Feed(TermInput in, std::vector<Keystroke>& out);
  // No input came within the Esc delay: a lone Esc is the Esc key, and an
  // unfinished sequence is dropped.
  void Timeout(std::vector<Keystroke>& out);
  // In the middle of an escape sequence, waiting for the rest.
  bool Pending() const { return state_ != State::Ground; }
  // An Esc with nothing after it yet.
  bool LoneEsc() const { return state_ == State::Esc; }
  void Reset() {
    state_ = State::Ground;
    seq_.clear();
  }

 private:
  enum class State { Ground, Esc, Csi, Ss3, LinuxFn };
  void FeedChar(int c, std::vector<Keystroke>& out);
  void FinishCsi(int final, std::vector<Keystroke>& out);
  void FinishSs3(int final, std::vector<Keystroke>& out);

  State state_ = State::Ground;
  std::string seq_;  // parameter and intermediate bytes so far
  std::map<int, Keystroke> runtimeCodes_;
};

// The keystroke of a typed character (control characters as the PC gives
// them, others through the code page, kScanNoSuchChar for one the code page
// lacks); false for a negative value.
bool CharKeystroke(int c, Keystroke& k);

// The keystroke for an ncurses key code of the standard set; false if none.
bool CursesKeystroke(int code, Keystroke& k);

// The keystroke named by a terminfo extended key capability ("kLFT5" ...),
// for keys whose ncurses codes are only known at run time; false if none.
bool ExtendedCapKeystroke(const std::string& name, Keystroke& k);

}  // namespace platform::detail
