// The key notation (parser, writer and its errors) and the snapshot format.
#include <gtest/gtest.h>

#include "platform/keycodes.h"
#include "platform/pc.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

using namespace platform;

// Parses the text and flattens its items to plain key codes. A snapshot can be shown as 0 because
// the parser refuses that code for a key, both as <0> and as a raw NUL byte. A failed parse is
// reported here with the parser's message, but the caller goes on.
std::vector<uint16_t> Codes(std::string_view text) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(text, items, error)) << error;
  std::vector<uint16_t> codes;
  for (const ScriptItem& i : items) codes.push_back(i.kind == ScriptItem::Snap ? 0 : i.keyCode);
  return codes;
}

// Names match in either case, and a raw carriage return or line feed gives no key, so a script may
// be broken over lines and Enter has to be spelled <Enter>. An Alt letter is 256 plus its scan
// code: Q has scan code 0x10, so <A-Q> is 272.
TEST(KeyScript, NamesAndBytes) {
  struct Case {
    const char* text;
    std::vector<uint16_t> codes;  // 0 stands for a snapshot
  } cases[] = {
      {"ab 1", {'a', 'b', ' ', '1'}},
      {"a\r\nb\n", {'a', 'b'}},
      {"<Enter><esc><TAB><S-Tab><bs>", {kKeyEnter, kKeyEsc, kKeyTab, kKeyShiftTab, kKeyBackspace}},
      {"<Up><Down><Left><Right><Home><End><PgUp><PgDn><Ins><Del>",
       {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn, kKeyIns,
        kKeyDel}},
      {"<F1><f10><F3>", {kKeyF1, kKeyF10, kKeyF3}},
      {"<C-Left><C-Right><C-End><C-PgDn><C-Home><C-PgUp><C-Enter>",
       {kKeyCtrlLeft, kKeyCtrlRight, kKeyCtrlEnd, kKeyCtrlPgDn, kKeyCtrlHome, kKeyCtrlPgUp,
        kKeyCtrlEnter}},
      {"<A-x><A-Q><a-a><A-m>", {kKeyAltX, 272, 286, 306}},
      {"<C-a><c-Z>", {1, 26}},
      {"<lt>x>", {'<', 'x', '>'}},
      {"<Snap><300><1><511>", {0, 300, 1, 511}},
      {"\x82", {0x82}},
  };
  test::ForEachCase(cases, &Case::text,
                    [&](const Case& c) { EXPECT_EQ(Codes(c.text), c.codes) << c.text; });
}

// Positions count from 1 and point at the opening <, so two blanks before <F11> on the second line
// give column 3. In the echoed name control and high bytes become \x escapes and a backslash is
// doubled; a name longer than 40 characters is cut there and ends in three dots.
TEST(KeyScript, MalformedTokensGivePositionAndNothingRuns) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"ab<Foo>", "line 1, column 3: unknown key name <Foo>"},
      {"ok\n  <F11>", "line 2, column 3: unknown key name <F11>"},
      {"a < b", "line 1, column 3: '<' without '>' on its line (write <lt> for the character <)"},
      {"<Enter\n>",
       "line 1, column 1: '<' without '>' on its line (write <lt> for the character <)"},
      {"<0>", "line 1, column 1: key code 0 is not between 1 and 511"},
      {"x<512>", "line 1, column 2: key code 512 is not between 1 and 511"},
      {"<>", "line 1, column 1: unknown key name <>"},
      {"<A-1>", "line 1, column 1: unknown key name <A-1>"},
      // The bytes of a hostile file never reach the terminal as they are:
      // this one would set the terminal's title.
      {"<\x1b]0;owned\x07>", "line 1, column 1: unknown key name <\\x1b]0;owned\\x07>"},
      {"<\x9b"
       "31m\\\x7f>",
       "line 1, column 1: unknown key name <\\x9b31m\\\\\\x7f>"},
      {"<0123456789012345678901234567890123456789X>",
       "line 1, column 1: unknown key name <0123456789012345678901234567890123456789...>"},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, items, error)) << c.text;
    EXPECT_EQ(error, c.error);
    // Even the good keys ahead of the bad token, such as "ab" before <Foo>, are not handed out.
    EXPECT_TRUE(items.empty());
  });
  // A NUL byte stands for no key: a raw one is refused like <0>.
  std::vector<ScriptItem> items;
  std::string error;
  // The length is given explicitly, since a view made from the bare literal would end at the NUL
  // and hold only "ab".
  EXPECT_FALSE(ParseKeyScript(std::string_view("ab\0c", 4), items, error));
  EXPECT_EQ(error, "line 1, column 3: a NUL byte is not a key");
}

// Codes drops raw line breaks, so 10 and 13 survive the round trip only because the writer spells
// them as names.
TEST(KeyScript, NotationRoundTripsEveryKeyCode) {
  for (uint16_t code = 1; code < 512; ++code) {
    const std::string text = KeyNotation(code);
    std::vector<uint16_t> back = Codes(text);
    // This check is fatal because the next line indexes the first element.
    ASSERT_EQ(back.size(), 1u) << text;
    EXPECT_EQ(back[0], code) << text;
  }
  EXPECT_EQ(KeyNotation('a'), "a");
  EXPECT_EQ(KeyNotation('<'), "<lt>");
  EXPECT_EQ(KeyNotation(kKeyEnter), "<Enter>");
  EXPECT_EQ(KeyNotation(kKeyCtrlEnter), "<C-Enter>");
  EXPECT_EQ(KeyNotation(3), "<C-c>");
  EXPECT_EQ(KeyNotation(kKeyF1), "<F1>");
  EXPECT_EQ(KeyNotation(kKeyAltX), "<A-x>");
  EXPECT_EQ(KeyNotation(300), "<A-z>");
  // A code without a name falls back to its decimal number. So does the high byte 0xB3 below,
  // although the parser also takes such bytes raw.
  EXPECT_EQ(KeyNotation(389), "<389>");
  EXPECT_EQ(KeyNotation(0xB3), "<179>");
}

// Codes from 256 up carry the scan code in their low byte and give character 0: 315 - 256 = 59 =
// 0x3B. Characters on the same key share a scan code, as '1' and '!' do, and 0x82 has no key, so
// its scan code is 0.
TEST(KeyScript, KeystrokesAreThePcKeyboards) {
  struct Case {
    uint16_t code;
    uint8_t scan, ch;
  } cases[] = {
      {'a', 0x1E, 'a'}, {'A', 0x1E, 'A'}, {'1', 0x02, '1'}, {'!', 0x02, '!'},
      {' ', 0x39, ' '}, {'/', 0x35, '/'}, {13, 0x1C, 13},   {10, 0x1C, 10},
      {27, 0x01, 27},   {8, 0x0E, 8},     {9, 0x0F, 9},     {3, 0x2E, 3},
      {315, 0x3B, 0},   {388, 0x84, 0},   {301, 0x2D, 0},   {0x82, 0, 0x82},
  };
  for (const Case& c : cases) {
    const Keystroke k = KeystrokeFor(c.code);
    EXPECT_EQ(k.scan, c.scan) << c.code;
    EXPECT_EQ(k.ch, c.ch) << c.code;
  }
}

TEST(Snapshot, MatchesTheHandMadeDump) {
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("snapshot"));
  const std::string dump = scratch.PathOf("dump");
  PlatformOptions options;
  options.dumpFile = dump;
  test::StartHeadless(options);
  uint8_t* v = VideoMemory(kColorSegment);
  const uint8_t cells[] = {0xC9, 0xCD, 'H', 'i', 0x00, 0xBB};
  for (int i = 0; i < 6; ++i) {
    v[i * 2] = cells[i];
    v[i * 2 + 1] = static_cast<uint8_t>(0x1E + i);
  }
  // The bottom right cell, at byte offset (24 * 80 + 79) * 2 = 3998, shows that the dump reaches
  // the last column of the last row.
  v[(24 * 80 + 79) * 2] = 0x01;
  v[(24 * 80 + 79) * 2 + 1] = 0xCF;
  BiosSetCursor(3, 7);
  SpeakerTone(100, 100);
  test::Keys("<Snap>q");
  // One read passes the <Snap> item, which takes the first dump, and returns the key behind it.
  EXPECT_EQ(BiosReadKey().ch, 'q');
  // Moved between the two dumps, so the cursor line is the only difference between them.
  BiosSetCursor(25, 81);
  try {
    // With the script used up, this read adds the last dump and then throws the exit request.
    BiosReadKey();
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.status, 3);
  }

  std::string blankRow(80, ' ');
  std::string rows = "╔═Hi ╗" + std::string(74, ' ') + "\n";
  for (int r = 1; r < 24; ++r) rows += blankRow + "\n";
  rows += std::string(79, ' ') + "☺\n";
  // Two hex digits a cell: six written cells take 12 and the 74 untouched ones 148, 160 in all.
  // The zero character in column 4 prints as a blank but keeps its attribute 22.
  std::string attrs = "1e1f20212223" + std::string(148, '0') + "\n";
  for (int r = 1; r < 24; ++r) attrs += std::string(160, '0') + "\n";
  attrs += std::string(158, '0') + "cf\n";
  const std::string first =
      "screen\n" + rows + "cursor 3 7\nbeeps 1\nattributes\n" + attrs + "end\n";
  const std::string last =
      "screen\n" + rows + "cursor hidden\nbeeps 1\nattributes\n" + attrs + "end\n";
  EXPECT_EQ(test::ReadFile(dump), first + last);
}

TEST(Snapshot, RecordFileReplaysTheKeys) {
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("snapshot"));
  const std::string record = scratch.PathOf("record");
  PlatformOptions options;
  options.recordFile = record;
  test::StartHeadless(options);
  test::Keys("a<lt><F1><Enter><A-x><Snap>");
  // Five reads for five keys; the <Snap> at the end is no key and does not appear in the record.
  for (int i = 0; i < 5; ++i) BiosReadKey();
  StopPlatform();
  const std::string text = test::ReadFile(record);
  // The record breaks the line after <Enter>. The parser skips that break, so the text still
  // replays as the same five codes.
  EXPECT_EQ(text, "a<lt><F1><Enter>\n<A-x>");
  EXPECT_EQ(Codes(text), (std::vector<uint16_t>{'a', '<', kKeyF1, kKeyEnter, kKeyAltX}));
}

TEST(Snapshot, UnwritableDumpFailsStart) {
  PlatformOptions options;
  options.dumpFile = "/nonexistent-dir/dump";
  std::string error;
  // Started directly rather than through the test helper, to see the false result and the message,
  // which must name the path.
  EXPECT_FALSE(StartPlatform(options, error));
  EXPECT_NE(error.find("/nonexistent-dir/dump"), std::string::npos) << error;
}

}  // namespace
