// Loading and checking form files: messages with their line numbers, slot
// naming and widths, default pictures, long lines in pieces.
#include <string>

#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "forms/merge.h"
#include "forms_fixture.h"
#include "prompts/prompt_loader.h"
#include "support/cases.h"

namespace formstest {
namespace {

using namespace std::string_literals;
using forms::gForms;
using forms::LoadFormFile;

// Each call overwrites the same file, so a second Load in a test acts as a reload. The path is
// kept because the expected messages contain it.
class FormLoaderTest : public FormsTest {
 protected:
  // Loads `bytes` as the form file FORM.frm; the message is kept.
  bool Load(const std::string& bytes) {
    path_ = scratch_.Write("FORM.frm", bytes);
    return LoadFormFile(path_, message_);
  }
  std::string path_;
  std::string message_;
};

TEST_F(FormLoaderTest, MissingAndEmptyFiles) {
  std::string missing = dir_ + "/NONE.frm";
  EXPECT_FALSE(LoadFormFile(missing, message_));
  EXPECT_EQ(message_, "The Form File " + missing + " doesn't exist");
  // There, but not a file to read: the message says why.
  EXPECT_FALSE(LoadFormFile(dir_, message_));
  EXPECT_EQ(message_, "The Form File " + dir_ + " cannot be read: Is a directory");

  EXPECT_FALSE(Load(""));
  EXPECT_EQ(message_, "The Form File " + path_ + " is empty");
  EXPECT_TRUE(gForms.lines.empty());
}

// A form without template lines is no error, unlike an empty file: it loads with an empty message.
TEST_F(FormLoaderTest, TitleOnlyLoadsWithNoLines) {
  ASSERT_TRUE(Load("Tax return\r\n")) << message_;
  EXPECT_STREQ(gForms.title, "Tax return");
  EXPECT_TRUE(gForms.lines.empty());
  EXPECT_TRUE(message_.empty());
}

// The title holds 80 characters. What follows on the same line becomes the first template line,
// and the file's second line moves to index 1.
TEST_F(FormLoaderTest, LongTitleSpillsIntoFirstLine) {
  Field("A1", prompts::kText, "x");
  std::string title(80, 'T');
  ASSERT_TRUE(Load(title + "rest ^A1^\r\nsecond\r\n")) << message_;
  EXPECT_EQ(std::string(gForms.title), title);
  ASSERT_EQ(gForms.lines.size(), 2u);
  EXPECT_EQ(gForms.lines[0], "rest ^A1^");
  EXPECT_EQ(gForms.lines[1], "second");
}

TEST_F(FormLoaderTest, ErrorMessagesNameTheLine) {
  // The fields must exist before Load, because the loader checks every slot against them.
  Field("A1", prompts::kText);
  Field("A2", prompts::kText);
  // The title is line 1, so the n-th template line is line n + 1.
  struct Case {
    const char* body;
    const char* expected;  // %s is the file name
  } cases[] = {
      {"ok ^A1^\nbad ^A1\n", "Missing closing field delimiter on line 3 of Form File %s"},
      {"^A1^ ^A2^ ^\n", "Missing closing field delimiter on line 2 of Form File %s"},
      {"\n\n^A201^\n", "On line 4 of %s, use of undefined field A201."},
      {"^A0^\n", "On line 2 of %s, use of undefined field A0."},
      {"^Total^\n", "On line 2 of %s, use of undefined field T0."},
      {"^AB1^\n", "On line 2 of %s, use of undefined field A0."},
      {"^B7^\n", "On line 2 of %s, use of undefined field B7."},
      {"^a3   ^\n", "On line 2 of %s, use of undefined field A3."},
  };
  // A slot's name is one letter and the digits right after it, so Total becomes T0 and AB1 becomes
  // A0. Number 0 names no field, and lower case is reported in upper case.
  test::ForEachCase(cases, &Case::body, [&](const Case& c) {
    EXPECT_FALSE(Load(std::string("Title\n") + c.body)) << c.body;
    std::string expected = c.expected;
    expected.replace(expected.find("%s"), 2, path_);
    EXPECT_EQ(message_, expected) << c.body;
    // The title had been read before the bad line was met, so a failed load has to clear it along
    // with the lines.
    EXPECT_TRUE(gForms.lines.empty()) << c.body;
    EXPECT_EQ(gForms.title[0], '\0') << c.body;
  });
}

TEST_F(FormLoaderTest, UnnamedSlotWithNoFieldDefinedIsA0) {
  EXPECT_FALSE(Load("Title\n^  ^\n"));
  EXPECT_EQ(message_, "On line 2 of " + path_ + ", use of undefined field A0.");
}

// A slot without a letter takes the next defined field, skipping gaps: after A2 comes B5, even
// though the third slot contains 12. The carets count towards the width, so the slots are 5, 6, 6
// and 2 wide and the last one cuts five to fi.
TEST_F(FormLoaderTest, UnnamedSlotAfterTheLastFieldRepeatsIt) {
  Field("A1", prompts::kText, "one");
  Field("A2", prompts::kText, "two");
  Field("B5", prompts::kText, "five");
  ASSERT_TRUE(Load("Title\n^A1 ^^    ^^ 12 ^^^\n")) << message_;
  // The merge rewrites the string it is given, so it works on a copy and the template line stays
  // intact.
  std::string line = gForms.lines[0];
  forms::FieldPosition position;
  forms::MergeFormLine(line, position, false, false);
  EXPECT_EQ(line, "one  two   five  fi");
  // Letter and number count from zero, so 1 and 4 mean B5.
  EXPECT_EQ(position.letter, 1);
  EXPECT_EQ(position.number, 4);
}

// Both carets belong to the width, so the A2 slot is 8 wide and its two decimals leave five places
// before the point. Only text and number pictures follow the slot: a date keeps its eight
// characters in a slot of 4, a formula gets none, and a picture set beforehand is kept.
TEST_F(FormLoaderTest, WidthsAndDefaultPictures) {
  prompts::PromptRecord* text = Field("A1", prompts::kText);
  prompts::PromptRecord* money = Field("A2", prompts::kNumber, "", 0, 2);
  prompts::PromptRecord* count = Field("A3", prompts::kNumber, "", 0, 0);
  prompts::PromptRecord* date = Field("A4", prompts::kDate);
  prompts::PromptRecord* total = Field("A5", prompts::kFormula);
  prompts::PromptRecord* quoted = Field("A6", prompts::kText);
  quoted->picture = prompts::OwnText("XX-99");
  ASSERT_TRUE(
      Load("Title\n"
           "^A1  ^ and ^A1      ^\n"  // 6 wide, then 10 wide
           "^A2    ^ ^A3^ ^A4^ ^A5    ^ ^a6^\n"))
      << message_;
  EXPECT_EQ(text->width, 10);
  EXPECT_STREQ(text->picture, "xxxxxx");  // from the first slot
  EXPECT_EQ(money->width, 8);
  EXPECT_STREQ(money->picture, "#####.##");
  EXPECT_EQ(count->width, 4);
  EXPECT_STREQ(count->picture, "####");
  EXPECT_EQ(date->width, 4);
  EXPECT_STREQ(date->picture, "99/99/99");
  EXPECT_EQ(total->width, 8);
  EXPECT_EQ(total->picture, nullptr);
  EXPECT_STREQ(quoted->picture, "XX-99");
}

TEST_F(FormLoaderTest, NumberWithNoRoomForItsDecimalsIsRefused) {
  Field("A1", prompts::kNumber, "", 0, 2);
  Field("A2", prompts::kNumber, "", 0, 4);
  ASSERT_TRUE(Load("Title\n^A1^\n")) << message_;  // 4 wide: ".##" has a place
  // The point and four decimals need five characters, one more than the slot has.
  EXPECT_FALSE(Load("Title\n\n^A2^\n"));           // 4 wide, 4 decimals
  EXPECT_EQ(message_, "On line 3 of " + path_ + ", field A2 has too many decimals for its slot.");
  EXPECT_EQ(prompts::FindField(0, 1)->picture, nullptr);
}

TEST_F(FormLoaderTest, LongLinesArriveInPiecesOf132) {
  Field("A1", prompts::kText);
  std::string exact(132, 'e');
  std::string longer(300, 'l');
  // 300 characters arrive as 132, 132 and 36, which with the exact line and the last one makes
  // five lines.
  ASSERT_TRUE(Load("Title\n" + exact + "\n" + longer + "\nlast\n")) << message_;
  ASSERT_EQ(gForms.lines.size(), 5u);
  EXPECT_EQ(gForms.lines[0], exact);  // its line end does not make another line
  EXPECT_EQ(gForms.lines[1], std::string(132, 'l'));
  EXPECT_EQ(gForms.lines[2], std::string(132, 'l'));
  EXPECT_EQ(gForms.lines[3], std::string(36, 'l'));
  EXPECT_EQ(gForms.lines[4], "last");

  // Each piece counts as a line of its own in messages; a slot cut by a
  // piece boundary is unclosed.
  EXPECT_FALSE(Load("Title\n" + std::string(130, ' ') + "^A1^\n"));
  // After 130 blanks the first piece ends with ^A, so its slot has no closing caret.
  EXPECT_EQ(message_, "Missing closing field delimiter on line 2 of Form File " + path_);
  EXPECT_FALSE(Load("Title\n" + std::string(140, ' ') + "^B1^\n"));
  EXPECT_EQ(message_, "On line 3 of " + path_ + ", use of undefined field B1.");
}

TEST_F(FormLoaderTest, ManyLinesAreAllowed) {
  Field("A1", prompts::kText);
  std::string body = "Title\r\n";
  for (int i = 0; i < 250; ++i) body += "line ^A1^\r\n";
  ASSERT_TRUE(Load(body)) << message_;
  EXPECT_EQ(gForms.lines.size(), 250u);
  EXPECT_EQ(gForms.lines[249], "line ^A1^");
}

// A load replaces the lines instead of adding to them. A failed one also discards the template
// loaded before it, so nothing of Second remains.
TEST_F(FormLoaderTest, ReloadReplacesTheTemplate) {
  Field("A1", prompts::kText);
  ASSERT_TRUE(Load("First\none\ntwo\n"));
  ASSERT_TRUE(Load("Second\nthree\n"));
  EXPECT_STREQ(gForms.title, "Second");
  ASSERT_EQ(gForms.lines.size(), 1u);
  EXPECT_EQ(gForms.lines[0], "three");
  EXPECT_FALSE(Load("Third\n^Z9^\n"));
  EXPECT_TRUE(gForms.lines.empty());
}

TEST_F(FormLoaderTest, NulByteEndsTheLineAsRead) {
  Field("A1", prompts::kText, "v");
  // The s suffix keeps the bytes after the zero byte in the string. Had the loader read on past
  // that byte, the caret before junk would have opened an unclosed slot and the load would have
  // failed.
  ASSERT_TRUE(Load("Title\nab^A1^\0^junk\nnext\n"s)) << message_;
  ASSERT_EQ(gForms.lines.size(), 2u);
  EXPECT_EQ(gForms.lines[0], "ab^A1^");
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

TEST_F(FormsTest, ExampleFormsLoadWithTheirPrompts) {
  struct Case {
    const char* prompts;
    const char* form;
  } cases[] = {
      {"tax/TAX.PRO", "tax/TAX.FRM"},
      {"invoice/INVOICE.PRO", "invoice/INVOICE.FRM"},
      {"member/MEMBER.PRO", "member/MEMBER.FRM"},
  };
  test::ForEachCase(cases, &Case::prompts, [&](const Case& c) {
    // Fields from the previous example must not linger, or a slot the current prompts leave
    // undefined could pass the check. The prompts go first because the form is checked against
    // them.
    prompts::ResetPromptState();
    const std::string examples = std::string(VORN_SOURCE_DIR) + "/examples/";
    const platform::Status loaded = prompts::LoadPromptFile((examples + c.prompts).c_str());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    std::string message;
    ASSERT_TRUE(forms::LoadFormFile(examples + c.form, message)) << message;
    EXPECT_FALSE(forms::gForms.lines.empty()) << c.form;
  });
  // The tax form's control file (TAX.CTL beside TAX.FRM) has been read.
  prompts::ResetPromptState();
  // The loop ended with the member prompts. The printer strings are stored in the prompt records,
  // so the tax prompts must be in place before the form and its control file are read.
  ASSERT_TRUE(
      prompts::LoadPromptFile((std::string(VORN_SOURCE_DIR) + "/examples/tax/TAX.PRO").c_str()));
  std::string message;
  ASSERT_TRUE(forms::LoadFormFile(std::string(VORN_SOURCE_DIR) + "/examples/tax/TAX.FRM", message));
  ASSERT_NE(prompts::FindField(0, 0), nullptr);
  // The expected text is split in two because E is a hexadecimal digit and would otherwise be read
  // as part of the \x1b escape.
  EXPECT_STREQ(prompts::FindField(0, 0)->printerPrefix,
               "\x1b"
               "E");
}

}  // namespace
}  // namespace formstest
