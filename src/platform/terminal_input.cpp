// Terminal input decoded into the keystrokes a PC keyboard gives. Pure: the
// terminal backend feeds it what ncurses read and queues what comes out; the
// tests feed it bytes. Terminals differ in how they send the keys of the PC
// keyboard (xterm's CSI 1;m X and CSI n;m ~ forms, rxvt's CSI n^, the Linux
// console's CSI [A); all of them end here as one (scan code, character).
#include "platform/terminal_input.h"

#include <curses.h>

#include <cstdlib>

#include "platform/keycodes.h"

namespace platform::detail {
namespace {

// The keys that modifiers change, in the order of the table below.
enum Base { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };

// PC scan codes of each key plain, with Shift, with Ctrl and with Alt.
struct ModScans {
  uint8_t plain, shift, ctrl, alt;
};
constexpr ModScans kModScans[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
};

constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

Keystroke Ext(uint8_t scan) {
  return Keystroke{scan, 0};
}

// A key of the table (or F1 + n for the function keys) with the modifier
// bits of an xterm parameter (parameter - 1).
Keystroke Modified(int base, int mods) {
  if (base >= kF1) {
    const int n = base - kF1;  // 0-11
    if (n < 10) {
      if (mods & kCtrl) return Ext(static_cast<uint8_t>(0x5E + n));
      if (mods & kAlt) return Ext(static_cast<uint8_t>(0x68 + n));
      if (mods & kShift) return Ext(static_cast<uint8_t>(0x54 + n));
      return Ext(static_cast<uint8_t>(kScanF1 + n));
    }
    const uint8_t f11 = static_cast<uint8_t>(n == 10 ? 0 : 1);
    if (mods & kCtrl) return Ext(static_cast<uint8_t>(0x89 + f11));
    if (mods & kAlt) return Ext(static_cast<uint8_t>(0x8B + f11));
    if (mods & kShift) return Ext(static_cast<uint8_t>(0x87 + f11));
    return Ext(static_cast<uint8_t>(0x85 + f11));
  }
  const ModScans& m = kModScans[base];
  if (mods & kCtrl) return Ext(m.ctrl);
  if (mods & kAlt) return Ext(m.alt);
  if (mods & kShift) return Ext(m.shift);
  return Ext(m.plain);
}

// Parameters of a CSI sequence: digits separated by ';'. False when the
// sequence has anything else (private markers, intermediates): those are
// replies and reports, never keys.
bool Params(const std::string& seq, std::vector<int>& params) {
  params.clear();
  if (seq.empty()) return true;
  int n = 0;
  bool any = false;
  for (char c : seq) {
    if (c >= '0' && c <= '9') {
      if (n < 100000) n = n * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      params.push_back(any ? n : 1);
      n = 0;
      any = false;
    } else {
      return false;
    }
  }
  params.push_back(any ? n : 1);
  return true;
}

int ModsOf(const std::vector<int>& params, size_t index) {
  if (index >= params.size() || params[index] < 1) return 0;
  return (params[index] - 1) & 7;
}

// A character with modifiers, as xterm's modifyOtherKeys and the CSI u
// form report it.
bool ModifiedChar(int c, int mods, Keystroke& k) {
  if (c == 13) {
    k = Keystroke{0x1C, static_cast<uint8_t>((mods & kCtrl) ? 10 : 13)};
    return true;
  }
  if (c == 9) {
    if (mods & kShift)
      k = Ext(kScanShiftTab);
    else if (mods & kCtrl)
      k = Ext(0x94);
    else
      k = Keystroke{0x0F, 9};
    return true;
  }
  if (c == 8 || c == 127) {
    k = Keystroke{0x0E, static_cast<uint8_t>((mods & kCtrl) ? 127 : 8)};
    return true;
  }
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (letter && (mods & kAlt)) {
    k = Ext(AltLetterScan(static_cast<char>(c)));
    return true;
  }
  if (letter && (mods & kCtrl)) {
    const int ctl = c & 0x1F;
    k = Keystroke{ScanCodeForChar(static_cast<uint8_t>(ctl)), static_cast<uint8_t>(ctl)};
    return true;
  }
  if (c >= '0' && c <= '9' && (mods & kAlt)) {
    k = Ext(static_cast<uint8_t>(c == '0' ? kScanF10 : kScanF1 + (c - '1')));
    return true;
  }
  if (letter && (mods & kShift) && c >= 'a') c -= 32;
  return CharKeystroke(c, k);
}

}  // namespace

bool CharKeystroke(int c, Keystroke& k) {
  if (c < 0) return false;
  if (c == 8 || c == 127) {
    k = Keystroke{0x0E, 8};  // Backspace, whichever the terminal sends
    return true;
  }
  if (c < 128) {
    k = Keystroke{ScanCodeForChar(static_cast<uint8_t>(c)), static_cast<uint8_t>(c)};
    return true;
  }
  // A typed character outside ASCII: its code page byte, if it has one. The
  // glyphs of the control characters are not typed as control keys; they
  // and the characters the code page lacks come as a key no field takes.
  const int cp = UnicodeToCp437(static_cast<char32_t>(c));
  k = cp < 128 ? Keystroke{kScanNoSuchChar, 0} : Keystroke{0, static_cast<uint8_t>(cp)};
  return true;
}

bool CursesKeystroke(int code, Keystroke& k) {
  struct Entry {
    int code;
    int base;
    int mods;
  };
  static const Entry kTable[] = {
      {KEY_UP, kUp, 0},       {KEY_DOWN, kDown, 0},      {KEY_LEFT, kLeft, 0},
      {KEY_RIGHT, kRight, 0}, {KEY_HOME, kHome, 0},      {KEY_END, kEnd, 0},
      {KEY_PPAGE, kPgUp, 0},  {KEY_NPAGE, kPgDn, 0},     {KEY_IC, kIns, 0},
      {KEY_DC, kDel, 0},      {KEY_SR, kUp, 0},          {KEY_SF, kDown, 0},
      {KEY_SLEFT, kLeft, 0},  {KEY_SRIGHT, kRight, 0},   {KEY_SHOME, kHome, 0},
      {KEY_SEND, kEnd, 0},    {KEY_SPREVIOUS, kPgUp, 0}, {KEY_SNEXT, kPgDn, 0},
      {KEY_SIC, kIns, 0},     {KEY_SDC, kDel, 0},        {KEY_A1, kHome, 0},
      {KEY_A3, kPgUp, 0},     {KEY_C1, kEnd, 0},         {KEY_C3, kPgDn, 0},
  };
  for (const Entry& e : kTable)
    if (e.code == code) {
      k = Modified(e.base, e.mods);
      return true;
    }
  if (code == KEY_BTAB) {
    k = Ext(kScanShiftTab);
    return true;
  }
  if (code == KEY_BACKSPACE) {
    k = Keystroke{0x0E, 8};
    return true;
  }
  if (code == KEY_SUSPEND) {  // the Linux console's description names Ctrl-Z so
    k = Keystroke{ScanCodeForChar(26), 26};
    return true;
  }
  if (code == KEY_ENTER) {
    k = Keystroke{0x1C, 13};
    return true;
  }
  // xterm's terminfo numbers the modified function keys on: F13-F24 with
  // Shift, F25-F36 with Ctrl, F49-F60 with Alt.
  if (code >= KEY_F(1) && code <= KEY_F(60)) {
    const int n = code - KEY_F(1);  // 0-59
    const int group = n / 12, key = n % 12;
    static const int kGroupMods[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt};
    k = Modified(kF1 + key, kGroupMods[group]);
    return true;
  }
  return false;
}

bool ExtendedCapKeystroke(const std::string& name, Keystroke& k) {
  static const struct {
    const char* prefix;
    int base;
  } kCaps[] = {{"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
               {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel}};
  if (name.rfind("kcbt", 0) == 0) {  // back tab, with any modifier
    k = Ext(kScanShiftTab);
    return true;
  }
  if (name.size() < 2) return false;
  const char last = name.back();
  if (last < '2' || last > '8') return false;
  const std::string prefix = name.substr(0, name.size() - 1);
  for (const auto& cap : kCaps)
    if (prefix == cap.prefix) {
      k = Modified(cap.base, (last - '1') & 7);
      return true;
    }
  return false;
}

void KeyDecoder::Feed(TermInput in, std::vector<Keystroke>& out) {
  if (!in.isKeyCode) {
    FeedChar(in.value, out);
    return;
  }
  // A decoded key ends any sequence; after a lone Esc it is the key with Alt,
  // which the PC programs here do not tell apart.
  Reset();
  Keystroke k;
  auto it = runtimeCodes_.find(in.value);
  if (it != runtimeCodes_.end()) {
    out.push_back(it->second);
  } else if (CursesKeystroke(in.value, k)) {
    out.push_back(k);
  }
}

void KeyDecoder::FeedChar(int c, std::vector<Keystroke>& out) {
  Keystroke k;
  switch (state_) {
    case State::Ground:
      if (c == 27) {
        state_ = State::Esc;
      } else if (CharKeystroke(c, k)) {
        out.push_back(k);
      }
      return;
    case State::Esc:
      if (c == '[') {
        state_ = State::Csi;
        seq_.clear();
      } else if (c == 'O') {
        state_ = State::Ss3;
        seq_.clear();
      } else if (c == 27) {
        out.push_back(Keystroke{0x01, 27});
      } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        out.push_back(Ext(AltLetterScan(static_cast<char>(c))));
        state_ = State::Ground;
      } else if (c >= '0' && c <= '9') {
        // For terminals that keep F1, F2 or F10 for themselves.
        out.push_back(Ext(static_cast<uint8_t>(c == '0' ? kScanF10 : kScanF1 + (c - '1'))));
        state_ = State::Ground;
      } else {
        out.push_back(Keystroke{0x01, 27});
        state_ = State::Ground;
        FeedChar(c, out);
      }
      return;
    case State::Csi:
    case State::Ss3:
      if (state_ == State::Csi && seq_.empty() && c == '[') {
        state_ = State::LinuxFn;
        return;
      }
      if (c >= 0x20 && c <= 0x3F) {
        if (seq_.size() < 64) seq_ += static_cast<char>(c);
        return;
      }
      if (c >= 0x40 && c <= 0x7E) {
        const State was = state_;
        state_ = State::Ground;
        if (was == State::Csi)
          FinishCsi(c, out);
        else
          FinishSs3(c, out);
        seq_.clear();
        return;
      }
      // Not part of any sequence: drop what came so far, and read it afresh.
      Reset();
      FeedChar(c, out);
      return;
    case State::LinuxFn:
      state_ = State::Ground;
      if (c >= 'A' && c <= 'E')
        out.push_back(Ext(static_cast<uint8_t>(kScanF1 + (c - 'A'))));
      else if (c < 0x20 || c > 0x7E)
        FeedChar(c, out);
      return;
  }
}

void KeyDecoder::FinishCsi(int final, std::vector<Keystroke>& out) {
  std::vector<int> p;
  if (!Params(seq_, p)) return;  // a report or reply: swallowed
  const int first = p.empty() ? 1 : p[0];
  Keystroke k;
  switch (final) {
    case 'A':
      out.push_back(Modified(kUp, ModsOf(p, 1)));
      return;
    case 'B':
      out.push_back(Modified(kDown, ModsOf(p, 1)));
      return;
    case 'C':
      out.push_back(Modified(kRight, ModsOf(p, 1)));
      return;
    case 'D':
      out.push_back(Modified(kLeft, ModsOf(p, 1)));
      return;
    case 'H':
      out.push_back(Modified(kHome, ModsOf(p, 1)));
      return;
    case 'F':
      out.push_back(Modified(kEnd, ModsOf(p, 1)));
      return;
    case 'P':
      out.push_back(Modified(kF1, ModsOf(p, 1)));
      return;
    case 'Q':
      out.push_back(Modified(kF1 + 1, ModsOf(p, 1)));
      return;
    case 'R':
      // CSI row;col R is a cursor position report, not F3.
      if (p.size() <= 1 || first == 1) out.push_back(Modified(kF1 + 2, ModsOf(p, 1)));
      return;
    case 'S':
      out.push_back(Modified(kF1 + 3, ModsOf(p, 1)));
      return;
    case 'Z':
      out.push_back(Ext(kScanShiftTab));
      return;
    // rxvt: Shift and the arrows.
    case 'a':
      out.push_back(Modified(kUp, kShift));
      return;
    case 'b':
      out.push_back(Modified(kDown, kShift));
      return;
    case 'c':
      out.push_back(Modified(kRight, kShift));
      return;
    case 'd':
      out.push_back(Modified(kLeft, kShift));
      return;
    case 'u':
      if (ModifiedChar(first, ModsOf(p, 1), k)) out.push_back(k);
      return;
    case '~':
    case '^':
    case '$':
    case '@': {
      int mods = ModsOf(p, 1);
      if (final == '^') mods |= kCtrl;
      if (final == '$') mods |= kShift;
      if (final == '@') mods |= kCtrl | kShift;
      if (first == 27) {  // modifyOtherKeys: CSI 27 ; m ; char ~
        if (p.size() >= 3 && ModifiedChar(p[2], mods, k)) out.push_back(k);
        return;
      }
      static const struct {
        int n, base;
      } kTilde[] = {{1, kHome},    {2, kIns},     {3, kDel},     {4, kEnd},      {5, kPgUp},
                    {6, kPgDn},    {7, kHome},    {8, kEnd},     {11, kF1},      {12, kF1 + 1},
                    {13, kF1 + 2}, {14, kF1 + 3}, {15, kF1 + 4}, {17, kF1 + 5},  {18, kF1 + 6},
                    {19, kF1 + 7}, {20, kF1 + 8}, {21, kF1 + 9}, {23, kF1 + 10}, {24, kF1 + 11}};
      for (const auto& t : kTilde)
        if (t.n == first) {
          out.push_back(Modified(t.base, mods));
          return;
        }
      return;
    }
    default:
      return;  // unknown: swallowed whole
  }
}

void KeyDecoder::FinishSs3(int final, std::vector<Keystroke>& out) {
  std::vector<int> p;
  if (!Params(seq_, p)) return;
  // Old xterms put the modifier straight after O (ESC O 5 P).
  const int mods = p.empty() ? 0 : ModsOf(p, p.size() - 1);
  Keystroke k;
  switch (final) {
    case 'A':
      out.push_back(Modified(kUp, mods));
      return;
    case 'B':
      out.push_back(Modified(kDown, mods));
      return;
    case 'C':
      out.push_back(Modified(kRight, mods));
      return;
    case 'D':
      out.push_back(Modified(kLeft, mods));
      return;
    case 'H':
      out.push_back(Modified(kHome, mods));
      return;
    case 'F':
      out.push_back(Modified(kEnd, mods));
      return;
    case 'P':
      out.push_back(Modified(kF1, mods));
      return;
    case 'Q':
      out.push_back(Modified(kF1 + 1, mods));
      return;
    case 'R':
      out.push_back(Modified(kF1 + 2, mods));
      return;
    case 'S':
      out.push_back(Modified(kF1 + 3, mods));
      return;
    // rxvt: Ctrl and the arrows.
    case 'a':
      out.push_back(Modified(kUp, kCtrl));
      return;
    case 'b':
      out.push_back(Modified(kDown, kCtrl));
      return;
    case 'c':
      out.push_back(Modified(kRight, kCtrl));
      return;
    case 'd':
      out.push_back(Modified(kLeft, kCtrl));
      return;
    case 'M':
      out.push_back(Keystroke{0x1C, 13});
      return;  // keypad Enter
    default:
      break;
  }
  // The keypad in application mode.
  static const char kKeypad[] = "jklmnopqrstuvwxyX";
  static const char kKeypadChars[] = "*+,-./0123456789=";
  for (int i = 0; kKeypad[i]; ++i)
    if (kKeypad[i] == final && CharKeystroke(kKeypadChars[i], k)) {
      out.push_back(k);
      return;
    }
}

void KeyDecoder::Timeout(std::vector<Keystroke>& out) {
  if (state_ == State::Esc) {
    out.push_back(Keystroke{0x01, 27});
  } else if (state_ == State::Ss3 && seq_.empty()) {
    out.push_back(Ext(AltLetterScan('o')));  // Esc and O: Alt-O
  } else if (state_ == State::Csi && seq_.empty()) {
    out.push_back(Keystroke{0x01, 27});  // Esc and [ typed in quick succession
    out.push_back(Keystroke{0x1A, '['});
  }
  Reset();
}

}  // namespace platform::detail
