// Terminal input to BIOS keystrokes: what xterm, rxvt, tmux/screen and the
// Linux console send, in, and the KeyCode of the PC keyboard's keystroke out.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/keycodes.h"
#include "platform/terminal_input.h"
#include "support/cases.h"

namespace {

using namespace platform;
using platform::detail::KeyDecoder;

// Feeds bytes (UTF-8 decoded into code points, as the terminal backend does),
// then the end of input, and returns the KeyCodes with their scan codes.
std::vector<std::pair<int, int>> Decode(const std::string& bytes, KeyDecoder* d = nullptr) {
  // A caller passes its own decoder to test sequences set on it beforehand. Otherwise a new one is
  // used, so nothing carries over from one call to the next.
  KeyDecoder local;
  KeyDecoder& dec = d ? *d : local;
  std::vector<Keystroke> out;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    int cp = c, extra = 0;
    // Each test is just a lower bound, so the highest lead byte has to come first. The lead byte
    // gives the top bits and the number of bytes to follow.
    if (c >= 0xF0)
      cp = c & 0x07, extra = 3;
    else if (c >= 0xE0)
      cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0)
      cp = c & 0x1F, extra = 1;
    ++i;
    // Each following byte adds six bits. For E2 98 BA, cp starts as 2, becomes 0x98 and then
    // 0x263A. The bounds check stops at the end of a string cut inside a character.
    for (; extra > 0 && i < bytes.size(); --extra, ++i) cp = (cp << 6) | (bytes[i] & 0x3F);
    dec.Feed(cp, out);
  }
  // Stands for the pause after the last byte. Without it a lone ESC would stay pending, since it
  // could still begin a sequence; an unfinished CSI sequence is dropped here.
  dec.Timeout(out);
  std::vector<std::pair<int, int>> codes;
  for (Keystroke k : out) codes.push_back({platform::KeyCodeOf(k), k.scan});
  return codes;
}

// Leaves out the scan codes, for tables where the key code alone tells the keys apart.
std::vector<int> Codes(const std::string& bytes) {
  std::vector<int> codes;
  for (auto [code, scan] : Decode(bytes)) codes.push_back(code);
  return codes;
}

// Rows that run several sequences together also check that the decoder is ready for the next key
// straight after a final byte. In the rows for swallowed input, the plain letter at the end shows
// that swallowing stops at the right place.
TEST(TerminalInput, SequencesOfTheCommonTerminals) {
  struct Case {
    const char* what;
    std::string bytes;
    // Codes below 256 are characters. A key without a character has 256 plus its scan code: Alt-A,
    // scan code 0x1E, is 286.
    std::vector<int> codes;
  } cases[] = {
      {"xterm F1-F4", "\eOP\eOQ\eOR\eOS", {kKeyF1, kKeyF2, kKeyF3, kKeyF4}},
      {"xterm F5-F10",
       "\e[15~\e[17~\e[18~\e[19~\e[20~\e[21~",
       {FunctionKey(5), FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9), kKeyF10}},
      {"rxvt/screen F1-F4", "\e[11~\e[12~\e[13~\e[14~", {kKeyF1, kKeyF2, kKeyF3, kKeyF4}},
      {"Linux console F1-F5",
       "\e[[A\e[[B\e[[C\e[[D\e[[E",
       {kKeyF1, kKeyF2, kKeyF3, kKeyF4, FunctionKey(5)}},
      {"arrows normal mode", "\e[A\e[B\e[D\e[C", {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
      {"arrows application mode", "\eOA\eOB\eOD\eOC", {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
      {"home end xterm", "\e[H\e[F\eOH\eOF", {kKeyHome, kKeyEnd, kKeyHome, kKeyEnd}},
      {"home end vt220/linux", "\e[1~\e[4~\e[7~\e[8~", {kKeyHome, kKeyEnd, kKeyHome, kKeyEnd}},
      {"page ins del", "\e[5~\e[6~\e[2~\e[3~", {kKeyPgUp, kKeyPgDn, kKeyIns, kKeyDel}},
      {"shift-tab", "\e[Z", {kKeyShiftTab}},
      {"xterm ctrl keys",
       "\e[1;5D\e[1;5C\e[1;5H\e[1;5F\e[5;5~\e[6;5~",
       {kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlHome, kKeyCtrlEnd, kKeyCtrlPgUp, kKeyCtrlPgDn}},
      {"rxvt ctrl keys",
       "\eOd\eOc\e[7^\e[8^\e[5^\e[6^",
       {kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlHome, kKeyCtrlEnd, kKeyCtrlPgUp, kKeyCtrlPgDn}},
      {"ctrl-shift counts as ctrl", "\e[1;6D", {kKeyCtrlLeft}},
      {"shift arrows are arrows", "\e[1;2A\e[a", {kKeyUp, kKeyUp}},
      {"modified function keys", "\e[1;2P\e[15;5~\e[1;3S", {256 + 0x54, 256 + 0x62, 256 + 0x6B}},
      {"alt letters", "\ex\eA\ez", {kKeyAltX, 286, 300}},
      {"alt digits are function keys", "\e1\e2\e9\e0", {kKeyF1, kKeyF2, FunctionKey(9), kKeyF10}},
      {"esc alone", "\e", {27}},
      {"esc esc", "\e\e", {27, 27}},
      {"esc then space", "\e ", {27, ' '}},
      {"esc O alone is alt-O", "\eO", {256 + 0x18}},
      {"enter and ctrl-j", "\r\n", {13, 10}},
      {"modifyOtherKeys ctrl-enter", "\e[27;5;13~", {10}},
      {"CSI u ctrl-enter and shift-tab", "\e[13;5u\e[9;2u", {10, kKeyShiftTab}},
      {"modifyOtherKeys alt and ctrl letters", "\e[27;3;120~\e[27;5;99~", {kKeyAltX, 3}},
      {"backspace either way", "\x7f\b", {8, 8}},
      {"tab esc ctrl letters", "\t\x01\x03\x1a", {9, 1, 3, 26}},
      {"printables", "aZ ~<", {'a', 'Z', ' ', '~', '<'}},
      {"non-ASCII through the code page", "é£½", {0x82, 0x9C, 0xAB}},
      {"no code page byte: a key no field takes", "€☺x", {kKeyNoSuchChar, kKeyNoSuchChar, 'x'}},
      {"unknown CSI swallowed", "\e[99~\e[1;5X\e[?1;2c\e[>0;95;0c\e[<0;3;4Mq", {'q'}},
      {"unknown SS3 swallowed", "\eOzq", {'q'}},
      {"keypad application mode", "\eOM\eOp\eOk", {13, '0', '+'}},
      {"focus reports swallowed", "\e[I\e[Oa", {'a'}},
      // A reply to a cursor position query (row;column) ends in R as F3
      // does; F3 with a modifier starts with 1, and a report always has both
      // numbers.
      {"cursor position report dropped, not F3",
       "\e[12;40R\e[1;2R\e[2Rq",
       {256 + 0x56, kKeyF3, 'q'}},
      {"sequence cut by a control byte", "\e[1;\ra", {13, 'a'}},
      {"unfinished sequence dropped at timeout", "\e[1;5", {}},
  };
  test::ForEachCase(cases, &Case::what,
                    [&](const Case& c) { EXPECT_EQ(Codes(c.bytes), c.codes) << c.what; });
}

TEST(TerminalInput, ScanCodesAreThePcKeyboards) {
  using Pairs = std::vector<std::pair<int, int>>;
  // Enter and Ctrl-J differ in their character, 13 and 10, but share the scan code 0x1C. The byte
  // 0x7F arrives as Backspace, character 8 with scan code 0x0E.
  EXPECT_EQ(
      Decode("\eOP\r\n\x7f\ea\e[1;5D"),
      (Pairs{
          {kKeyF1, 0x3B}, {13, 0x1C}, {10, 0x1C}, {8, 0x0E}, {286, 0x1E}, {kKeyCtrlLeft, 0x73}}));
  EXPECT_EQ(Decode("\e"), (Pairs{{27, 0x01}}));
  // A control letter keeps the scan code of its letter: Ctrl-C is character 3 with the 0x2E of C.
  // The space is a key under test and also ends the \x03 escape, which would otherwise take in the
  // 1 as another hex digit.
  EXPECT_EQ(Decode("a\x03 1"), (Pairs{{'a', 0x1E}, {3, 0x2E}, {' ', 0x39}, {'1', 0x02}}));
}

// Every key the key notation names comes from the terminal as the same
// keystroke: a script and a user at the keyboard press the same keys.
TEST(TerminalInput, EveryNamedKeyDecodesToItsName) {
  // Keyed by the name used in the key notation. A key added to NamedKeys needs a row here, or the
  // test fails; a row whose name is not in NamedKeys goes unnoticed.
  const std::map<std::string, std::string> typed = {
      {"Enter", "\r"},       {"Esc", "\e"},         {"Tab", "\t"},          {"S-Tab", "\e[Z"},
      {"BS", "\x7f"},        {"Up", "\e[A"},        {"Down", "\e[B"},       {"Left", "\e[D"},
      {"Right", "\e[C"},     {"Home", "\e[H"},      {"End", "\e[F"},        {"PgUp", "\e[5~"},
      {"PgDn", "\e[6~"},     {"Ins", "\e[2~"},      {"Del", "\e[3~"},       {"F1", "\eOP"},
      {"F2", "\eOQ"},        {"F3", "\eOR"},        {"F4", "\eOS"},         {"F5", "\e[15~"},
      {"F6", "\e[17~"},      {"F7", "\e[18~"},      {"F8", "\e[19~"},       {"F9", "\e[20~"},
      {"F10", "\e[21~"},     {"C-Left", "\e[1;5D"}, {"C-Right", "\e[1;5C"}, {"C-End", "\e[1;5F"},
      {"C-PgDn", "\e[6;5~"}, {"C-Home", "\e[1;5H"}, {"C-PgUp", "\e[5;5~"},  {"C-Enter", "\e[13;5u"},
      {"lt", "<"},
  };
  for (const NamedKey& key : NamedKeys()) {
    const auto bytes = typed.find(key.name);
    if (bytes == typed.end()) {
      // Reported without ending the test, so one run lists all the names that lack a row.
      ADD_FAILURE() << "<" << key.name << "> has no terminal sequence here";
      continue;
    }
    // The expected scan code comes from KeystrokeFor, so this checks that the decoder and that
    // mapping agree. The one-element vector also demands exactly one keystroke.
    const Keystroke pc = KeystrokeFor(key.keyCode);
    EXPECT_EQ(Decode(bytes->second), (std::vector<std::pair<int, int>>{{key.keyCode, pc.scan}}))
        << "<" << key.name << ">";
  }
}

// The PC keyboard's scan codes of the keys with Ctrl and Alt, which no key
// loop names but a key filter or a script may look at.
TEST(TerminalInput, ModifiedKeysGiveThePcScanCodes) {
  struct Case {
    std::string bytes;
    int scan;
  };
  // The number after the semicolon is xterm's modifier: 1 plus 1 for Shift, 2 for Alt and 4 for
  // Ctrl. So 2 is Shift, 3 is Alt and 5 is Ctrl. In the last row 9 is the character code of Tab,
  // which makes it Ctrl-Tab.
  const Case cases[] = {
      {"\e[1;5A", 0x8D},  {"\e[1;5B", 0x91},  {"\e[1;5D", 0x73},  {"\e[1;5C", 0x74},
      {"\e[1;5H", 0x77},  {"\e[1;5F", 0x75},  {"\e[5;5~", 0x84},  {"\e[6;5~", 0x76},
      {"\e[2;5~", 0x92},  {"\e[3;5~", 0x93},  {"\e[1;3A", 0x98},  {"\e[1;3B", 0xA0},
      {"\e[1;3D", 0x9B},  {"\e[1;3C", 0x9D},  {"\e[1;3H", 0x97},  {"\e[1;3F", 0x9F},
      {"\e[5;3~", 0x99},  {"\e[6;3~", 0xA1},  {"\e[2;3~", 0xA2},  {"\e[3;3~", 0xA3},
      {"\e[1;2P", 0x54},  {"\e[21;2~", 0x5D}, {"\e[1;5P", 0x5E},  {"\e[21;5~", 0x67},
      {"\e[1;3P", 0x68},  {"\e[21;3~", 0x71}, {"\e[23~", 0x85},   {"\e[24~", 0x86},
      {"\e[23;2~", 0x87}, {"\e[24;2~", 0x88}, {"\e[23;5~", 0x89}, {"\e[24;5~", 0x8A},
      {"\e[23;3~", 0x8B}, {"\e[24;3~", 0x8C}, {"\e[9;5u", 0x94},
  };
  test::ForEachCase(cases, &Case::bytes, [](const Case& c) {
    // None of these keystrokes has a character, so the key code follows from the scan code:
    // Ctrl-Up, 0x8D, gives 256 + 141 = 397.
    EXPECT_EQ(Decode(c.bytes), (std::vector<std::pair<int, int>>{{256 + c.scan, c.scan}}));
  });
}

TEST(TerminalInput, KeysOfTheTerminalsDescription) {
  // The numbered function keys run in blocks of twelve, one block for each modifier: kf13 is
  // Shift-F1, kf25 Ctrl-F1 and kf49 Alt-F1. A digit after a name such as kLFT5 or kDC3 is the same
  // modifier number as in xterm's sequences.
  struct Case {
    const char* cap;
    int keyCode;
  } cases[] = {
      {"kf1", kKeyF1},         {"kf10", kKeyF10},
      {"kcuu1", kKeyUp},       {"kcud1", kKeyDown},
      {"kcub1", kKeyLeft},     {"kcuf1", kKeyRight},
      {"khome", kKeyHome},     {"kend", kKeyEnd},
      {"kpp", kKeyPgUp},       {"knp", kKeyPgDn},
      {"kich1", kKeyIns},      {"kdch1", kKeyDel},
      {"kcbt", kKeyShiftTab},  {"kent", 13},
      {"kf13", 256 + 0x54},    {"kf25", 256 + 0x5E},
      {"kf11", 256 + 0x85},    {"kLFT", kKeyLeft},
      {"kri", kKeyUp},         {"kPRV5", kKeyCtrlPgUp},
      {"kLFT5", kKeyCtrlLeft}, {"kcbt2", kKeyShiftTab},
      {"kf49", 256 + 0x68},    {"kDC3", 256 + 0xA3},
  };
  test::ForEachCase(cases, &Case::cap, [&](const Case& c) {
    Keystroke k;
    // Fatal, because k holds no key to compare when the name is not accepted. It leaves just this
    // row's lambda, so the other rows still run.
    ASSERT_TRUE(platform::detail::CapKeystroke(c.cap, k)) << c.cap;
    EXPECT_EQ(platform::KeyCodeOf(k), c.keyCode) << c.cap;
  });
  Keystroke k;
  // Names that must not pass for keys: kf0 and kf61 lie just outside the numbered range, kf1x has
  // a stray character after its number, and cup is an output capability.
  for (const char* other : {"kxIN", "kf61", "kf0", "kf1x", "kmous", "kUP9", "cup"})
    EXPECT_FALSE(platform::detail::CapKeystroke(other, k)) << other;
  // Every name asked of the description stands for a key.
  for (const char* const* name = platform::detail::KeyCapabilityNames(); *name; ++name)
    EXPECT_TRUE(platform::detail::CapKeystroke(*name, k)) << *name;

  // The description's sequences come before the decoder's own forms: rxvt
  // sends Shift-F1 as ESC [ 23 ~, which xterm's F11 also is.
  KeyDecoder d;
  ASSERT_TRUE(platform::detail::CapKeystroke("kf13", k));
  // k is used again for the next capability, so each sequence is set before the next lookup
  // overwrites it.
  d.SetSequence("\e[23~", k);
  ASSERT_TRUE(platform::detail::CapKeystroke("kf1", k));
  d.SetSequence("\e[[A", k);
  ASSERT_TRUE(platform::detail::CapKeystroke("kLFT", k));  // a description that says so
  // By itself the decoder reads ESC O d as Ctrl-Left. Expecting plain Left below therefore proves
  // that the set sequence wins.
  d.SetSequence("\eOd", k);
  std::vector<int> codes;
  // Mixes set sequences with built-in ones that begin the same way. ESC [ 24 ~ must stay F12, scan
  // code 0x86, although ESC [ 23 ~ is now Shift-F1, and ESC [ A must still be Up although ESC [ [
  // A was set.
  for (auto [code, scan] : Decode("\e[23~\e[24~\e[[A\eOd\e[A\e[1;5D", &d)) codes.push_back(code);
  EXPECT_EQ(codes,
            (std::vector<int>{256 + 0x54, 256 + 0x86, kKeyF1, kKeyLeft, kKeyUp, kKeyCtrlLeft}));
}

TEST(TerminalInput, DecoderWaitsForTheRestOfASequence) {
  KeyDecoder d;
  std::vector<Keystroke> out;
  d.Feed(27, out);
  // After ESC alone the decoder cannot know whether it is the Esc key or the start of a sequence.
  // Pending tells the caller that a key is still undecided.
  EXPECT_TRUE(d.Pending());
  d.Feed('[', out);
  d.Feed('2', out);
  EXPECT_TRUE(out.empty());
  // The final byte completes the sequence by itself, so Ins comes out without a call to Timeout.
  d.Feed('~', out);
  EXPECT_FALSE(d.Pending());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(platform::KeyCodeOf(out[0]), kKeyIns);
}

}  // namespace

namespace {

// Whatever arrives, the decoder does not crash, never gives a key without a
// code, and after a pause reads a plain key as that key again.
TEST(TerminalInput, ArbitraryInputAlwaysSettles) {
  // A fixed seed gives the same input on each run, so a failure can be repeated. The generator
  // relies on unsigned arithmetic wrapping round; next returns 0 to 32767.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // Made of bytes that occur in key sequences, so that random strings get past the first ESC and
  // deep into the decoder.
  const char alphabet[] = "\e[O;0123456789~^$@ABCDHFPQRSZabcdu[M\r\n\x7f\tx";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d;
    std::vector<Keystroke> out;
    const int n = 1 + next() % 24;
    for (int i = 0; i < n; ++i) {
      const int r = next() % 10;
      // About eight in ten come from the alphabet, without its closing zero byte. The others are
      // code points below 0x3000, many of which have no place in the code page.
      const int c = r < 8 ? alphabet[next() % (sizeof alphabet - 1)] : next() % 0x3000;
      d.Feed(c, out);
    }
    // The pause has to come before the plain x below, which could otherwise be taken as part of an
    // unfinished sequence.
    d.Timeout(out);
    for (Keystroke k : out) EXPECT_TRUE(k.ch != 0 || k.scan != 0);
    out.clear();
    d.Feed('x', out);
    // Exactly one keystroke: nothing held back from the random input may come out with the x.
    // Fatal, since out[0] is read next.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].ch, 'x');
  }
}

}  // namespace
