// Terminal input to BIOS keystrokes (see terminal_input.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"

namespace platform::detail {

// Turns terminal input (characters, as Unicode code points) into
// keystrokes. The sequences of the terminal's description are recognised
// first; the decoder knows the xterm, rxvt and Linux console forms itself
// and swallows any other escape sequence whole. Esc followed at once by a
// letter is Alt and the letter; by a digit, a function key (Alt-1 ... Alt-0
// give F1 ... F10).
class KeyDecoder {
 public:
  // A key of the terminal's description: its escape sequence (ESC first).
  void SetSequence(const std::string& sequence, Keystroke k);
  // All of the description's keys at once, as SetSequence for each in
  // their order, on a decoder that has none yet.
  void SetSequences(std::vector<std::pair<std::string, Keystroke>> sequences);
  void Feed(int c, std::vector<Keystroke>& out);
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
    raw_.clear();
  }

 private:
  enum class State { Ground, Esc, Csi, Ss3, LinuxFn };
  void FeedChar(int c, std::vector<Keystroke>& out);
  void FeedGround(int c, std::vector<Keystroke>& out);
  void FeedEsc(int c, std::vector<Keystroke>& out);
  void FeedCsiOrSs3(int c, std::vector<Keystroke>& out);
  bool FeedSequence(int c, std::vector<Keystroke>& out);
  void FinishCsi(int final, std::vector<Keystroke>& out);
  void FinishSs3(int final, std::vector<Keystroke>& out);

  State state_ = State::Ground;
  std::string seq_;  // parameter and intermediate bytes so far
  std::string raw_;  // the sequence so far, ESC included
  std::vector<std::pair<std::string, Keystroke>> sequences_;  // sorted before the first use
  bool sorted_ = true;
};

// The keystroke of a typed character (control characters as the PC gives
// them, others through the code page, kScanNoSuchChar for one the code page
// lacks); false for a negative value.
bool CharKeystroke(int c, Keystroke& k);

// The key capabilities of a terminal description that give a PC
// keystroke, by name ("kcuu1", "kf13", "kLFT5" ...), ending with nullptr.
const char* const* KeyCapabilityNames();
// The keystroke of one of them; false for any other name.
bool CapKeystroke(const char* name, Keystroke& k);

}  // namespace platform::detail
