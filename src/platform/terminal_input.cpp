// Terminal input decoded into the keystrokes a PC keyboard gives. Pure: the
// terminal backend feeds it the characters it read and queues what comes
// out; the tests feed it bytes. Terminals differ in how they send the keys of the PC
// keyboard (xterm's CSI 1;m X and CSI n;m ~ forms, rxvt's CSI n^, the Linux
// console's CSI [A); all of them end here as one (scan code, character).
#include "platform/terminal_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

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
    {kScanUp, kScanUp, kScanCtrlUp, kScanAltUp},
    {kScanDown, kScanDown, kScanCtrlDown, kScanAltDown},
    {kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {kScanRight, kScanRight, kScanCtrlRight, kScanAltRight},
    {kScanHome, kScanHome, kScanCtrlHome, kScanAltHome},
    {kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    {kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {kScanIns, kScanIns, kScanCtrlIns, kScanAltIns},
    {kScanDel, kScanDel, kScanCtrlDel, kScanAltDel},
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
      if (mods & kCtrl) return Ext(static_cast<uint8_t>(kScanCtrlF1 + n));
      if (mods & kAlt) return Ext(static_cast<uint8_t>(kScanAltF1 + n));
      if (mods & kShift) return Ext(static_cast<uint8_t>(kScanShiftF1 + n));
      return Ext(static_cast<uint8_t>(kScanF1 + n));
    }
    const uint8_t f11 = static_cast<uint8_t>(n == 10 ? 0 : 1);
    if (mods & kCtrl) return Ext(static_cast<uint8_t>(kScanCtrlF11 + f11));
    if (mods & kAlt) return Ext(static_cast<uint8_t>(kScanAltF11 + f11));
    if (mods & kShift) return Ext(static_cast<uint8_t>(kScanShiftF11 + f11));
    return Ext(static_cast<uint8_t>(kScanF11 + f11));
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
    k = Keystroke{kScanEnter, static_cast<uint8_t>((mods & kCtrl) ? 10 : 13)};
    return true;
  }
  if (c == 9) {
    if (mods & kShift)
      k = Ext(kScanShiftTab);
    else if (mods & kCtrl)
      k = Ext(kScanCtrlTab);
    else
      k = Keystroke{kScanTab, 9};
    return true;
  }
  if (c == 8 || c == 127) {
    k = Keystroke{kScanBackspace, static_cast<uint8_t>((mods & kCtrl) ? 127 : 8)};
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
    k = Keystroke{kScanBackspace, 8};  // Backspace, whichever the terminal sends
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

namespace {

// Key capabilities by name, and the key each stands for. The shifted forms
// of the PC's keys are the keys themselves (Shift-Up is Up); the function
// keys past F12 are xterm's F1-F12 with Shift, Ctrl, Ctrl and Shift, Alt.
struct CapKey {
  std::string_view name;
  int base;
};
constexpr CapKey kStandardCaps[] = {
    {"kcuu1", kUp}, {"kcud1", kDown}, {"kcub1", kLeft}, {"kcuf1", kRight}, {"khome", kHome},
    {"kend", kEnd}, {"kpp", kPgUp},   {"knp", kPgDn},   {"kich1", kIns},   {"kdch1", kDel},
    {"kri", kUp},   {"kind", kDown},  {"kLFT", kLeft},  {"kRIT", kRight},  {"kHOM", kHome},
    {"kEND", kEnd}, {"kPRV", kPgUp},  {"kNXT", kPgDn},  {"kIC", kIns},     {"kDC", kDel},
    {"ka1", kHome}, {"ka3", kPgUp},   {"kc1", kEnd},    {"kc3", kPgDn},
};
// Extended capabilities of the modified keys: the name and a digit 2-8,
// the xterm modifier parameter.
constexpr CapKey kModifiedCaps[] = {
    {"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
    {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel}};
constexpr int kFunctionKeys = 60;

// The keystroke of a key capability's name, read from the name.
bool KeystrokeOfName(std::string_view name, Keystroke& k) {
  if (name.size() < 2 || name[0] != 'k') return false;
  if (name[1] == 'f' && name.size() > 2 && name[2] >= '1' && name[2] <= '9') {
    int n = 0;
    for (char c : name.substr(2)) {
      if (c < '0' || c > '9' || n > kFunctionKeys) return false;
      n = n * 10 + (c - '0');
    }
    if (n > kFunctionKeys) return false;
    static const int kGroupMods[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt};
    k = Modified(kF1 + (n - 1) % 12, kGroupMods[(n - 1) / 12]);
    return true;
  }
  if (name == "kcbt" ||
      (name.size() == 5 && name.substr(0, 4) == "kcbt" && name[4] >= '2' && name[4] <= '8')) {
    k = Ext(kScanShiftTab);  // back tab, with any modifier
    return true;
  }
  if (name == "kent") {
    k = Keystroke{kScanEnter, 13};
    return true;
  }
  for (const CapKey& c : kStandardCaps)
    if (name == c.name) {
      k = Modified(c.base, 0);
      return true;
    }
  const char last = name.back();
  if (last < '2' || last > '8') return false;
  const std::string_view prefix = name.substr(0, name.size() - 1);
  for (const CapKey& c : kModifiedCaps)
    if (prefix == c.name) {
      k = Modified(c.base, (last - '1') & 7);
      return true;
    }
  return false;
}

}  // namespace

const char* const* KeyCapabilityNames() {
  // Every name once; the start-up reads the names from the description
  // instead, so this is built only when asked for.
  struct Names {
    std::vector<std::string> text;
    std::vector<const char*> pointers;
    Names() {
      for (const CapKey& c : kStandardCaps) text.emplace_back(c.name);
      text.push_back("kcbt");
      text.push_back("kent");
      for (int n = 1; n <= kFunctionKeys; ++n) text.push_back("kf" + std::to_string(n));
      for (int m = 2; m <= 8; ++m) {
        for (const CapKey& c : kModifiedCaps)
          text.push_back(std::string(c.name) + std::to_string(m));
        text.push_back("kcbt" + std::to_string(m));
      }
      for (const std::string& t : text) pointers.push_back(t.c_str());
      pointers.push_back(nullptr);
    }
  };
  static const Names names;
  return names.pointers.data();
}

bool CapKeystroke(const char* name, Keystroke& k) {
  return name != nullptr && KeystrokeOfName(name, k);
}

void KeyDecoder::Feed(int c, std::vector<Keystroke>& out) {
  if (state_ != State::Ground && FeedSequence(c, out)) return;
  FeedChar(c, out);
}

// Inside an escape sequence: true when c completes one of the description's
// keys (given out) or may still be the start of one, while the decoder's own
// reading goes on alongside.
void KeyDecoder::SetSequence(const std::string& sequence, Keystroke k) {
  sequences_.emplace_back(sequence, k);
  sorted_ = false;
}

void KeyDecoder::SetSequences(std::vector<std::pair<std::string, Keystroke>> sequences) {
  sequences_ = std::move(sequences);
  sorted_ = false;
}

bool KeyDecoder::FeedSequence(int c, std::vector<Keystroke>& out) {
  if (sequences_.empty() || c < 0 || c > 0x7E) return false;
  if (!sorted_) {
    // By sequence, the one set last first among equals, and only that one.
    std::reverse(sequences_.begin(), sequences_.end());
    std::stable_sort(sequences_.begin(), sequences_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sequences_.erase(std::unique(sequences_.begin(), sequences_.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     sequences_.end());
    sorted_ = true;
  }
  raw_ += static_cast<char>(c);
  auto it = std::lower_bound(sequences_.begin(), sequences_.end(), raw_,
                             [](const auto& e, const std::string& key) { return e.first < key; });
  if (it != sequences_.end() && it->first == raw_) {
    out.push_back(it->second);
    Reset();
    return true;
  }
  return false;
}

void KeyDecoder::FeedChar(int c, std::vector<Keystroke>& out) {
  switch (state_) {
    case State::Ground:
      return FeedGround(c, out);
    case State::Esc:
      return FeedEsc(c, out);
    case State::Csi:
    case State::Ss3:
      return FeedCsiOrSs3(c, out);
    case State::LinuxFn:
      state_ = State::Ground;
      if (c >= 'A' && c <= 'E')
        out.push_back(Ext(static_cast<uint8_t>(kScanF1 + (c - 'A'))));
      else if (c < 0x20 || c > 0x7E)
        FeedChar(c, out);
      return;
  }
}

void KeyDecoder::FeedGround(int c, std::vector<Keystroke>& out) {
  Keystroke k;
  if (c == 27) {
    state_ = State::Esc;
    raw_ = "\033";
  } else if (CharKeystroke(c, k)) {
    out.push_back(k);
  }
}

void KeyDecoder::FeedEsc(int c, std::vector<Keystroke>& out) {
  if (c == '[') {
    state_ = State::Csi;
    seq_.clear();
  } else if (c == 'O') {
    state_ = State::Ss3;
    seq_.clear();
  } else if (c == 27) {
    out.push_back(Keystroke{kScanEsc, 27});
  } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    out.push_back(Ext(AltLetterScan(static_cast<char>(c))));
    state_ = State::Ground;
  } else if (c >= '0' && c <= '9') {
    // For terminals that keep F1, F2 or F10 for themselves.
    out.push_back(Ext(static_cast<uint8_t>(c == '0' ? kScanF10 : kScanF1 + (c - '1'))));
    state_ = State::Ground;
  } else {
    out.push_back(Keystroke{kScanEsc, 27});
    state_ = State::Ground;
    FeedChar(c, out);
  }
}

void KeyDecoder::FeedCsiOrSs3(int c, std::vector<Keystroke>& out) {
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
}

namespace {

// The final bytes that CSI and SS3 key sequences share: the key, and the
// modifiers that the form itself means (rxvt's lower-case arrows are Shift
// after CSI and Ctrl after SS3); -1: the modifiers come from the parameters.
struct Final {
  char final;
  int base;
  int csiMods;
  int ss3Mods;
};
constexpr Final kFinals[] = {
    {'A', kUp, -1, -1},           {'B', kDown, -1, -1},        {'C', kRight, -1, -1},
    {'D', kLeft, -1, -1},         {'H', kHome, -1, -1},        {'F', kEnd, -1, -1},
    {'P', kF1, -1, -1},           {'Q', kF1 + 1, -1, -1},      {'R', kF1 + 2, -1, -1},
    {'S', kF1 + 3, -1, -1},       {'a', kUp, kShift, kCtrl},   {'b', kDown, kShift, kCtrl},
    {'c', kRight, kShift, kCtrl}, {'d', kLeft, kShift, kCtrl},
};

const Final* FindFinal(int final) {
  for (const Final& f : kFinals)
    if (f.final == final) return &f;
  return nullptr;
}

}  // namespace

void KeyDecoder::FinishCsi(int final, std::vector<Keystroke>& out) {
  std::vector<int> p;
  if (!Params(seq_, p)) return;  // a report or reply: swallowed
  const int first = p.empty() ? 1 : p[0];
  Keystroke k;
  if (const Final* f = FindFinal(final)) {
    // CSI row;col R is a cursor position report, not F3.
    if (final == 'R' && p.size() > 1 && first != 1) return;
    out.push_back(Modified(f->base, f->csiMods >= 0 ? f->csiMods : ModsOf(p, 1)));
    return;
  }
  switch (final) {
    case 'Z':
      out.push_back(Ext(kScanShiftTab));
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
  if (const Final* f = FindFinal(final)) {
    out.push_back(Modified(f->base, f->ss3Mods >= 0 ? f->ss3Mods : mods));
    return;
  }
  if (final == 'M') {  // keypad Enter
    out.push_back(Keystroke{kScanEnter, 13});
    return;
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
    out.push_back(Keystroke{kScanEsc, 27});
  } else if (state_ == State::Ss3 && seq_.empty()) {
    out.push_back(Ext(AltLetterScan('o')));  // Esc and O: Alt-O
  } else if (state_ == State::Csi && seq_.empty()) {
    out.push_back(Keystroke{kScanEsc, 27});  // Esc and [ typed in quick succession
    out.push_back(Keystroke{ScanCodeForChar('['), '['});
  }
  Reset();
}

}  // namespace platform::detail
