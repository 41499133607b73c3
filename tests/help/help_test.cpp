// Help index lookup and the help viewer's word flow, paging and end marker,
// on the headless PC.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "help/help_index.h"
#include "help/help_viewer.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/screen_block.h"

namespace {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("vorn_help"));
    test::StartHeadless();
    screen::ResetScreenState();
    screen::InitScreen(0);
    help::ResetHelpState();
  }
  void TearDown() override {
    help::ResetHelpState();
    screen::ResetScreenState();
    platform::StopPlatform();
  }

  // An index of the given topics (name, offset) under a header count.
  static std::string Index(int count, const std::vector<std::pair<std::string, long>>& topics) {
    std::string s = std::string("HDR") + '\0' + " " + std::to_string(count) + "\r\n";
    for (const auto& [name, offset] : topics)
      s += name + '\0' + " " + std::to_string(offset) + "\r\n";
    return s;
  }

  // Opens help files holding one message at offset 0 under TOPIC.
  void OpenMessage(const std::string& message) {
    std::string text = scratch_.Write("H.HLP", message);
    std::string index = scratch_.Write("H.NDX", Index(1, {{"TOPIC", 0}}));
    ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
    char topic[] = "topic";
    ASSERT_TRUE(help::FindHelpTopic(topic));
  }

  // Runs the viewer in the help command's window with the given keys.
  void View(const std::string& keys) {
    test::Keys(keys + "<Snap>");
    window_ = screen::OpenSimpleWindow(3, 0, 21, 79, "HELP SCREEN");
    ASSERT_GT(window_, 0);
    test::RunOnKeys(
        [this] {
          help::ShowHelpText(window_);
          return true;
        },
        false);
  }
  // The help window as the viewer leaves it, for test::ScreenShows: the
  // message's rows from the top (each as Row gives it) and `marker`
  // ("more..." or "End...") in its last row, inside the frame.
  static std::string HelpWindow(const std::vector<std::string>& rows, const std::string& marker) {
    std::string block =
        "\n╔═════════════════════════════════HELP SCREEN══════════════════════════════════╗\n";
    for (size_t r = 0; r < 16; ++r) {
      const std::string text = r < rows.size() ? rows[r] : "";
      block += "║" + text + std::string(78 - text.size(), ' ') + "║\n";
    }
    block += "║" + std::string(76 - marker.size(), ' ') + marker + "  ║\n";
    return block +
           "╚══════════════════════════════════════════════════════════════════════════════╝\n";
  }
  // Interior row r of the help window, trailing blanks cut.
  static std::string Row(int r) {
    // Columns 1-78 of the screen are the interior.
    std::string inner;
    for (int c = 1; c <= 78; ++c) inner += static_cast<char>(platform::ScreenChar(4 + r, c));
    while (!inner.empty() && inner.back() == ' ') inner.pop_back();
    return inner;
  }

  test::ScratchDir scratch_;
  screen::WindowId window_ = 0;
};

TEST_F(HelpTest, FindsTopicsByUpperCaseNameOnly) {
  std::string text = scratch_.Write("H.HLP", "first@second@");
  std::string index =
      scratch_.Write("H.NDX", Index(2, {{"RETRIEVE PROMPTS", 0}, {"lower case", 6}}));
  ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
  char found[] = "retrieve prompts";
  EXPECT_TRUE(help::FindHelpTopic(found));
  EXPECT_STREQ(found, "RETRIEVE PROMPTS");  // upper-cased in place
  char lower[] = "lower case";
  EXPECT_FALSE(help::FindHelpTopic(lower));
}

TEST_F(HelpTest, HeaderCountHidesLaterRecords) {
  std::string text = scratch_.Write("H.HLP", "a@b@");
  std::string index = scratch_.Write("H.NDX", Index(1, {{"ONE", 0}, {"TWO", 2}}));
  ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
  char one[] = "one", two[] = "two";
  EXPECT_TRUE(help::FindHelpTopic(one));
  EXPECT_FALSE(help::FindHelpTopic(two));
}

TEST_F(HelpTest, OpenResultsAndMissingFiles) {
  std::string text = scratch_.Write("H.HLP", "a@");
  std::string index = scratch_.Write("H.NDX", Index(0, {}));
  EXPECT_EQ(help::OpenHelpFiles(scratch_.PathOf("none.hlp"), index), -1);
  char any[] = "general help";
  EXPECT_FALSE(help::FindHelpTopic(any));
  EXPECT_EQ(help::OpenHelpFiles(text, scratch_.PathOf("none.ndx")), -2);
  EXPECT_FALSE(help::FindHelpTopic(any));
}

TEST_F(HelpTest, BadIndexesNeitherCrashNorFindGarbage) {
  std::string text = scratch_.Write("H.HLP", "a@");
  std::string longName(60, 'L');
  std::string many;
  for (int i = 0; i < 400; ++i) many += "T" + std::to_string(i) + '\0' + " 0\n";
  const std::vector<std::string> indexes = {
      Index(5, {{longName, 0}}),  // name over 39 characters
      std::string("HDR") + '\0' + " 999999999999999\n" + "X" + '\0' + "-5\n",  // huge count
      std::string("HDR") + '\0' + " 500\n" + many,  // more than 300 records
      std::string("\x01\x02\xff garbage \x1a more"),
      std::string(),
  };
  for (const std::string& bytes : indexes) {
    std::string index = scratch_.Write("BAD.NDX", bytes);
    EXPECT_EQ(help::OpenHelpFiles(text, index), 0);
    char topic[64];
    std::snprintf(topic, sizeof topic, "%s", longName.c_str());
    EXPECT_FALSE(help::FindHelpTopic(topic));
  }
  // The negative offset's sign is not part of the number: X is at offset 5.
  std::string index =
      scratch_.Write("NEG.NDX", std::string("HDR") + '\0' + " 1\n" + "X" + '\0' + "-5\n");
  ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
  char x[] = "x";
  EXPECT_TRUE(help::FindHelpTopic(x));
}

// A name that reaches the 39 characters of the name field and is ended by a
// line feed keeps that line feed as part of its name, so it is never found;
// one ended by NUL is found.
TEST_F(HelpTest, FullLengthNameEndedByLineFeedIsNeverFound) {
  std::string text = scratch_.Write("H.HLP", "a@b@");
  const std::string name39(39, 'N');
  const std::string other39 = std::string(38, 'M') + "X";
  std::string bytes =
      std::string("HDR") + '\0' + " 2\n" + name39 + "\n 0\n" + other39 + '\0' + " 2\n";
  std::string index = scratch_.Write("H.NDX", bytes);
  ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
  char lf[40], nul[40];
  std::snprintf(lf, sizeof lf, "%s", name39.c_str());
  std::snprintf(nul, sizeof nul, "%s", other39.c_str());
  EXPECT_FALSE(help::FindHelpTopic(lf));
  EXPECT_TRUE(help::FindHelpTopic(nul));

  // A longer name is kept cut to 39 characters, and the cut name is not found.
  index = scratch_.Write("H.NDX",
                         std::string("HDR") + '\0' + " 1\n" + std::string(45, 'L') + '\0' + " 0\n");
  ASSERT_EQ(help::OpenHelpFiles(text, index), 0);
  char cut[40];
  std::snprintf(cut, sizeof cut, "%s", std::string(39, 'L').c_str());
  EXPECT_FALSE(help::FindHelpTopic(cut));
}

TEST_F(HelpTest, FlowsWordsToTheWindowWidth) {
  // 40 words of 4 letters: 15 fit in a 75-character line.
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::string(i % 7 == 6 ? "\n" : " ");
  OpenMessage(words + "end@");
  View("<Esc>");
  // Ten words on the third line: "end" ran into the at sign.
  EXPECT_TRUE(test::ScreenShows(
      3, HelpWindow({" word word word word word word word word word word word word word word word",
                     " word word word word word word word word word word word word word word word",
                     " word word word word word word word word word word"},
                    "End...")));
}

TEST_F(HelpTest, TildeBreaksParagraphsAndEscapes) {
  OpenMessage("alpha~beta ~ gamma\n\ndelta\n\n\nepsilon a\\@b a\\~b lost@");
  View("<Esc>");
  // The word before "~" is shown once; two empty lines make three empty
  // rows; "lost" runs into the at sign.
  EXPECT_TRUE(test::ScreenShows(
      3, HelpWindow({" alpha", " beta", " gamma", "", " delta", "", "", "", " epsilon a@b a~b"},
                    "End...")));
}

// Only a line feed counts towards a paragraph break; a carriage return left
// in the text ends a word and nothing more.
TEST_F(HelpTest, CarriageReturnsDoNotBreakParagraphs) {
  OpenMessage("one\r\rtwo\r\r\nthree\n@");
  View("<Esc>");
  EXPECT_EQ(Row(0), " one two three");
  EXPECT_EQ(Row(1), "");
}

// A backslash that ends a piece of the file escapes the first character of
// the next piece: an at sign there is part of a word, not the end.
TEST_F(HelpTest, EscapeCarriesAcrossPieces) {
  std::string first = std::string(70, 'x') + " yyyyyyy\\";  // 79 characters
  ASSERT_EQ(first.size(), 79u);
  OpenMessage(first + "@mail kept\nlast line\n@");
  View("<Esc>");
  EXPECT_EQ(Row(0), " " + std::string(70, 'x'));
  EXPECT_EQ(Row(1), " yyyyyyy @mail kept last line");
}

// Where a piece of the file ends without a line end, the output line ends
// before the next word, whether the piece ends inside a word or inside a
// run of blanks.
TEST_F(HelpTest, APieceEndedWithoutALineEndEndsTheOutputLine) {
  struct Case {
    const char* what;
    std::string message;
    std::vector<std::string> rows;
  } const cases[] = {
      {"inside a word",
       "one" + std::string(72, ' ') + "abcdefgh two\n@",
       {" one", " abcd efgh two"}},
      {"inside blanks", "one" + std::string(80, ' ') + "two three\n@", {" one", " two three"}},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    SCOPED_TRACE(c.what);
    OpenMessage(c.message);
    View("<Esc>");
    EXPECT_TRUE(test::ScreenShows(3, HelpWindow(c.rows, "End...")));
    screen::CloseWindow(window_);
  });
}

TEST_F(HelpTest, PagesWithMoreAndEscStopsAtOnce) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "line" + std::to_string(i) + "~\n";
  OpenMessage(lines + "@");
  View("x<Esc>");  // x turns the page; Esc then ends the message at "End..."
  EXPECT_TRUE(
      test::ScreenShows(3, HelpWindow({" line16", " line17", " line18", " line19"}, "End...")));

  screen::CloseWindow(window_);
  OpenMessage(lines + "@");
  View("<Esc>");  // Esc at "more..." ends without "End..."
  EXPECT_TRUE(test::ScreenShows(
      3, HelpWindow(
             {" line0", " line1", " line2", " line3", " line4", " line5", " line6", " line7",
              " line8", " line9", " line10", " line11", " line12", " line13", " line14", " line15"},
             "more...")));
}

TEST_F(HelpTest, EndWaitsForEscOnly) {
  OpenMessage("short\n@");
  View("ab<Enter><Esc>");
  EXPECT_EQ(Row(0), " short");
  EXPECT_FALSE(platform::BiosKeyWaiting());  // every key up to Esc was read
}

// In the 78-column window a word of 74 characters still fits on an empty
// line; one of 75 ends it first, leaving that line empty.
TEST_F(HelpTest, LongestWordThatFits) {
  for (size_t length : {74u, 75u}) {
    SCOPED_TRACE(length);
    const std::string word(length, 'w');
    OpenMessage(word + "\n@");
    View("<Esc>");
    const int at = length == 74 ? 0 : 1;
    EXPECT_EQ(Row(at), " " + word);
    if (at == 1) {
      EXPECT_EQ(Row(0), "");
    }
    screen::CloseWindow(window_);
  }
}

TEST_F(HelpTest, LongWordStandsOnItsOwnLine) {
  std::string longWord(76, 'w');
  OpenMessage("a " + longWord + " b\n@");
  View("<Esc>");
  EXPECT_EQ(Row(0), " a");
  EXPECT_EQ(Row(1), " " + longWord.substr(0, 77));
  EXPECT_EQ(Row(2), " b");
}

// The shipped help files answer every topic the program looks up.
TEST_F(HelpTest, ShippedHelpHasEveryTopic) {
  const std::string base = VORN_BINARY_DIR;
  ASSERT_EQ(help::OpenHelpFiles(base + "/VRNHELP.HLP", base + "/VRNHELP.NDX"), 0);
  const char* topics[] = {
      "general help",     "menu help",      "main menu",       "files menu",
      "rf menu",          "print menu",     "printer menu",    "screen menu",
      "options menu",     "goto",           "clear",           "quit",
      "retrieve prompts", "retrieve form",  "save responses",  "retrieve responses",
      "delete responses", "print one form", "print all forms", "show one form",
      "show all forms"};
  for (const char* t : topics) {
    char topic[40];
    std::snprintf(topic, sizeof topic, "%s", t);
    EXPECT_TRUE(help::FindHelpTopic(topic)) << t;
    int first = help::gHelp.text.GetChar();
    EXPECT_TRUE(first >= 'A' && first <= 'Z') << t << " starts with " << first;
  }
}

// F1 on the Printer menu tells where the forms go today: PDF files, PDF to
// lp, raw queues, and printing and the other work from the shell.
TEST_F(HelpTest, ShippedPrinterHelpCoversPdfAndTheBatchCommands) {
  const std::string base = VORN_BINARY_DIR;
  ASSERT_EQ(help::OpenHelpFiles(base + "/VRNHELP.HLP", base + "/VRNHELP.NDX"), 0);
  char topic[] = "printer menu";
  ASSERT_TRUE(help::FindHelpTopic(topic));
  std::string message;
  for (int c; (c = help::gHelp.text.GetChar()) >= 0 && c != '@';) message += static_cast<char>(c);
  for (const char* said :
       {"FILE.pdf", "FILE-2.pdf", "--paper", "PDF to lp", "--print-format=raw", "vornforms --print",
        "--responses-only", "--check", "--export", "--import"}) {
    EXPECT_NE(message.find(said), std::string::npos) << said << " is not in:\n" << message;
  }
}

}  // namespace
