// The terminal's description: the capabilities the terminal backend uses,
// read once from the terminfo entry into a plain record (see terminfo.cpp).
// The writer and the key set-up read only this record, so tests can give
// them a description of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"

namespace platform::detail {

struct Terminfo {
  // Cursor movement.
  std::string cup, home, cr, hpa, vpa;
  std::string cuf, cub, cuu, cud;      // by n
  std::string cuf1, cub1, cuu1, cud1;  // by one
  // Erasing and repeating.
  std::string clear, el, ech, rep;
  // Attributes and colours.
  std::string sgr0, bold, dim, rev, smul, rmul, blink, setaf, setab, op;
  // The alternate character set: its switches, its set-up, and acsc, the
  // pairs (VT100 letter, the terminal's character).
  std::string smacs, rmacs, enacs, acsc;
  // The cursor, the screen, the keypad, the bell.
  std::string civis, cnorm, smcup, rmcup, smkx, rmkx, bel;
  bool am = false;    // writing the last column wraps
  bool xenl = false;  // ... only when the next character comes
  bool bce = false;   // erasing fills with the current background
  bool msgr = true;   // the cursor may move with attributes on
  int colors = 0;
  int ncv = 0;  // attributes that do not mix with colours (terminfo's bits)
  int lines = 0, cols = 0;
  // Key capabilities that send an escape sequence and stand for a PC key:
  // (sequence, keystroke).
  std::vector<std::pair<std::string, Keystroke>> keys;
};

// Reads the description of `term` (setupterm). False with the reason when
// there is none.
[[nodiscard]] bool LoadTerminfo(const char* term, Terminfo& out, std::string& error);

// A parameterised capability with its parameters filled in ("" for "").
std::string Param(const std::string& cap, int p1, int p2 = 0);

}  // namespace platform::detail
