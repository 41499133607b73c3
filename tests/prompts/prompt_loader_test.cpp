// Loading prompt files: the messages and their line numbers, the name line
// with its condition, the type line, the screen order and the limits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pc.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "prompts_fixture.h"
#include "support/cases.h"

namespace {

using prompts::gPrompts;
using promptstest::PromptsTest;

// n prompts A1, A2, ... each as name, type and message line.
std::string Prompts(int n, const std::string& type = "x") {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    // Each letter holds the numbers 1 to 200, so i = 200 gives A200, i = 201 gives B1 and i = 255
    // gives B55, the field the limit test looks for.
    const char letter = static_cast<char>('A' + (i - 1) / 200);
    text += letter + std::to_string((i - 1) % 200 + 1) + " Prompt\n" + type + "\n\n";
  }
  return text;
}

TEST_F(PromptsTest, EachErrorHasItsMessageAndLine) {
  struct Case {
    std::string bytes;
    const char* message;
    unsigned line;  // the line the failure names (0: the file as a whole)
  } cases[] = {
      {"", "The Prompt File T.pro is empty", 0},
      {"Title\nA1 Name\n", "On line 2 of T.pro, no type specified for Field A,1", 2},
      {"Title\nA1 Name\nx\nmsg\nB12 Age", "On line 5 of T.pro, no type specified for Field B,12",
       5},
      {"Title\nName\n", "Invalid Field Name on line 2 of Prompt File T.pro", 2},
      {"Title\nA1 N\nx\n\nAB1 N\nx\n", "Invalid Field Name on line 5 of Prompt File T.pro", 5},
      {"Title\nA1 N\nx\n\n\n", "Invalid Field Name on line 5 of Prompt File T.pro", 5},
      {"Title\nA1 N\n9\n\nC7 Total\n=A1+\n",
       "The formula for Field C7 on line 6 of T.pro is invalid", 6},
      {"Title\nC7 Total\n=" + std::string(80, '1') + "\n",
       "The formula for Field C7 on line 3 of T.pro is invalid", 3},
      {"Title\nD4 Code\n\"\"\n", "The Picture for Field D4 on line 3 of T.pro is blank", 3},
      {"Title\nD4 Code\n  \"  \n", "The Picture for Field D4 on line 3 of T.pro is blank", 3},
      // Prompt 100 has its type line on line 300.
      {"Title\n" + Prompts(99) + "Z9 Last\n\"\n",
       "The Picture for Field Z9 on line 300 of T.pro is blank", 300},
  };
  test::ForEachCase(cases, &Case::bytes, [&](const Case& c) {
    EXPECT_FALSE(Load(c.bytes)) << c.bytes;
    EXPECT_EQ(message_, c.message) << c.bytes;
    // The status carries the file and line apart from the message text, and both must agree with
    // it, also for the empty file, which has no line to name.
    EXPECT_EQ(status_.file(), "T.pro");
    EXPECT_EQ(status_.line(), c.line) << c.bytes;
    // Whatever was built is gone again.
    EXPECT_EQ(gPrompts.promptsOnScreen, 0);
    // The screen count alone would miss a formula field, which has a record but no screen line.
    EXPECT_TRUE(gPrompts.records.empty());
    // The table holds bare pointers to the records, so an entry left behind would point to a
    // record that is gone.
    EXPECT_EQ(Field('A', 1), nullptr);
  });
}

// Only a missing file "does not exist"; for anything else that is there
// but cannot be read, the message says why.
TEST_F(PromptsTest, AMissingFileDoesNotExistAndAnUnreadableOneSaysWhy) {
  EXPECT_FALSE(LoadFile(dir_ + "/NONE.pro"));
  EXPECT_EQ(message_, "The prompt File " + dir_ + "/NONE.pro does not exist");
  EXPECT_FALSE(LoadFile(dir_));
  EXPECT_EQ(message_, "The prompt File " + dir_ + " cannot be read: Is a directory");
  // Opening a named pipe for reading normally waits for a writer, and this one has none. A loader
  // that simply opened it would hang here instead of failing.
  const std::string fifo = dir_ + "/FIFO.pro";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(LoadFile(fifo));
  EXPECT_EQ(message_, "The prompt File " + fifo + " cannot be read: Is a named pipe");
  const std::string theirs = dir_ + "/THEIRS.pro";
  std::ofstream(theirs) << "Title\r\n";
  // The file is there and readable; the injected fault makes its opening fail with EACCES whoever
  // runs the test. Taking away the read permission would not stop root.
  platform::InjectFileFault(platform::FileOp::Open, EACCES, "THEIRS.pro");
  EXPECT_FALSE(LoadFile(theirs));
  EXPECT_EQ(message_, "The prompt File " + theirs + " cannot be read: Permission denied");
}

// The title is read before the name line whose type is missing. Undoing the load releases the
// records but leaves the title in the prompt state, without its carriage return.
TEST_F(PromptsTest, TheTitleStaysAfterAFailure) {
  EXPECT_FALSE(Load("My title\r\nA1 Name\r\n"));
  EXPECT_STREQ(gPrompts.promptTitle, "My title");
}

// No prompts at all is a successful load, while a file without even a title is refused as empty.
TEST_F(PromptsTest, ATitleAloneLoadsWithNoPrompts) {
  ASSERT_TRUE(Load("Only a title")) << message_;
  EXPECT_STREQ(gPrompts.promptTitle, "Only a title");
  EXPECT_EQ(gPrompts.promptsOnScreen, 0);
}

// The first character after any blanks picks the kind, and case does not matter: a digit starts a
// number of decimals, a quote a picture, and D, P, Z or S a kind with a fixed picture. Anything
// else is plain text. A picture loses its one opening quote, then the blanks and quotes at its
// end, so "\"99-99\"\"\"  " gives 99-99, while blanks inside the quotes stay.
TEST_F(PromptsTest, LoadsEveryKindFromTheTypeLine) {
  struct Case {
    const char* type;
    prompts::PromptKind kind;
    uint8_t decimals;
    const char* picture;  // null: none
  } cases[] = {
      {"2", prompts::kNumber, 2, nullptr},
      {"   2   ", prompts::kNumber, 2, nullptr},
      {"2 decimals", prompts::kNumber, 2, nullptr},
      {"0", prompts::kNumber, 0, nullptr},
      {"258", prompts::kNumber, 2, nullptr},  // kept modulo 256
      {"\"xxxxxxxxxxxxxxxxxxxx\"", prompts::kText, 0, "xxxxxxxxxxxxxxxxxxxx"},
      {"\"999", prompts::kText, 0, "999"},
      {"\"99-99\"\"\"  ", prompts::kText, 0, "99-99"},
      {"\"\"X\"", prompts::kText, 0, "\"X"},
      {"\" 9 \"", prompts::kText, 0, " 9 "},
      {"Date of birth", prompts::kDate, 0, "99/99/99"},
      {"d", prompts::kDate, 0, "99/99/99"},
      {"Phone", prompts::kTelephone, 0, "(999) 999-9999"},
      {"zip", prompts::kZip, 0, "99999"},
      {"S", prompts::kSocialSecurity, 0, "999-99-9999"},
      {"x", prompts::kText, 0, nullptr},
      {"", prompts::kText, 0, nullptr},
      {"\tD", prompts::kText, 0, nullptr},  // only blanks are skipped
  };
  test::ForEachCase(cases, &Case::type, [&](const Case& c) {
    ASSERT_TRUE(Load(std::string("T\nA1 Field\n") + c.type + "\nmsg\n")) << c.type << message_;
    const prompts::PromptRecord* r = Field('A', 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, c.kind) << c.type;
    EXPECT_EQ(r->decimals, c.decimals) << c.type;
    if (c.picture == nullptr) {
      EXPECT_EQ(r->picture, nullptr) << c.type;
    } else {
      ASSERT_NE(r->picture, nullptr) << c.type;
      EXPECT_STREQ(r->picture, c.picture) << c.type;
    }
    // A fresh answer is 80 blanks, not an empty string.
    EXPECT_EQ(std::string(r->textValue), std::string(80, ' ')) << c.type;
    EXPECT_EQ(gPrompts.promptsOnScreen, 1);
    EXPECT_EQ(gPrompts.promptOrder[0], r);
    // The prompt state is global and SetUp runs once per test, not per case, so each case clears
    // up after itself.
    prompts::ReleasePrompts();
  });
}

// A formula is kept in textValue, where other fields hold their answer, and gets two decimals
// without asking for them. Its message is stored as for any field, though it has no screen line to
// go with.
TEST_F(PromptsTest, AFormulaFieldHasNoScreenLineAndIsStoredInCapitals) {
  ASSERT_TRUE(Load("T\nA1 Price\n2\nEnter it\nB1 Twice\n = a1 * 2  \nnever shown\nC1 Next\n\n"))
      << message_;
  const prompts::PromptRecord* b1 = Field('B', 1);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(b1->kind, prompts::kFormula);
  EXPECT_EQ(b1->decimals, 2);
  // Blanks before the equals sign and at the end are dropped, but the one right after the sign
  // stays.
  EXPECT_STREQ(b1->textValue, " A1 * 2");
  EXPECT_STREQ(b1->label, "Twice");
  EXPECT_STREQ(b1->message, "never shown");
  EXPECT_EQ(gPrompts.promptsOnScreen, 2);
  EXPECT_EQ(gPrompts.promptOrder[0], Field('A', 1));
  // C1 follows A1 directly: the formula between them takes no place in the screen order.
  EXPECT_EQ(gPrompts.promptOrder[1], Field('C', 1));
  EXPECT_STREQ(Field('A', 1)->message, "Enter it");
  EXPECT_EQ(Field('C', 1)->message, nullptr);
}

TEST_F(PromptsTest, AFormulaOfSeventyNineCharactersIsAccepted) {
  // 1 + 39 + 1 + 36 + 2 makes 79 characters; one of 80 is refused in the error cases. Cut short by
  // one, this formula would still be valid, ending in 2 instead of 22, so only comparing the
  // stored text shows a loss.
  const std::string formula = "1" + std::string(39, ' ') + "+" + std::string(36, ' ') + "22";
  ASSERT_EQ(formula.size(), 79u);
  ASSERT_TRUE(Load("T\nA1 Sum\n=" + formula + "\n")) << message_;
  EXPECT_EQ(std::string(Field('A', 1)->textValue), formula);
}

// Only blanks are trimmed, so the tab stays and shields the blank before it. A message with
// nothing left is null rather than empty, and unlike the type line it may be missing at the end of
// the file.
TEST_F(PromptsTest, MessagesLoseTheirOuterBlanksOnly) {
  ASSERT_TRUE(Load("T\nA1 N\nx\n   two  words \t \nA2 N\nx\n     \nA3 N\nx"));
  EXPECT_STREQ(Field('A', 1)->message, "two  words \t");
  EXPECT_EQ(Field('A', 2)->message, nullptr);
  EXPECT_EQ(Field('A', 3)->message, nullptr);  // the file ends after the type line
  EXPECT_EQ(gPrompts.promptsOnScreen, 3);
}

// A field name right after the first one is what the prompt depends on, and text joined to it by
// an equals sign, up to the next blank, is the condition, kept in its own case. An undefined field
// is still taken off the label, as Z9 is. An equals sign further on in the label gives an empty
// condition, but one that ends the line gives none. Labels are cut to 16 characters.
TEST_F(PromptsTest, NameLinesGiveConditionsAndPromptTexts) {
  struct Case {
    const char* nameLine;
    const char* label;
    const char* dependsOn;  // field name, or null
    const char* condition;  // null: none
  } cases[] = {
      {"B5 A3 Spouse's name", "Spouse's name", "A3", nullptr},
      {"B5 A3=Y Spouse's name", "Spouse's name", "A3", "Y"},
      {"B5 a3=yes,please   Rest", "Rest", "A3", "yes,please"},
      {"B5 A3= Reason", "Reason", "A3", ""},
      {"C2 A3 = Total", "Total", "A3", ""},
      {"C3 A3 Price = cost", "Price = cost", "A3", ""},
      {"C4 A3 Name=", "Name=", "A3", nullptr},
      {"C5 Z9 Later", "Later", nullptr, nullptr},  // not defined (yet)
      {"C6 Total due", "Total due", nullptr, nullptr},
      {"C7 A very long prompt text", "A very long prom", nullptr, nullptr},
      {"  c8:  Age", "Age", nullptr, nullptr},
      {"C9", "", nullptr, nullptr},
  };
  test::ForEachCase(cases, &Case::nameLine, [&](const Case& c) {
    ASSERT_TRUE(Load(std::string("T\nA3 Married\nx\n\n") + c.nameLine + "\nx\n")) << c.nameLine;
    // A3 is always loaded first, so the field under test is the second on the screen, whatever its
    // name.
    const prompts::PromptRecord* r = gPrompts.promptOrder[1];
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->label, c.label) << c.nameLine;
    if (c.dependsOn == nullptr) {
      EXPECT_EQ(r->dependsOn, nullptr) << c.nameLine;
    } else {
      EXPECT_EQ(r->dependsOn, Field(c.dependsOn[0], std::atoi(c.dependsOn + 1))) << c.nameLine;
    }
    // Null means no condition was given and an empty string that one was given without text, so
    // the two are checked apart.
    if (c.condition == nullptr) {
      EXPECT_EQ(r->condition, nullptr) << c.nameLine;
    } else {
      ASSERT_NE(r->condition, nullptr) << c.nameLine;
      EXPECT_STREQ(r->condition, c.condition) << c.nameLine;
    }
    prompts::ReleasePrompts();
  });
}

// A field already counts as defined while the rest of its own name line is read; otherwise the
// link would be null, as for Z9 above.
TEST_F(PromptsTest, APromptMayDependOnItself) {
  ASSERT_TRUE(Load("T\nA1 A1=Y Again\nx\n"));
  EXPECT_EQ(Field('A', 1)->dependsOn, Field('A', 1));
  EXPECT_EQ(Field('A', 1)->letterIndex, 0);
  EXPECT_EQ(Field('A', 1)->numberIndex, 0);
}

// The table has one place per field and the last definition takes it. The record list keeps the
// replaced ones too, which is how they are still found for release.
TEST_F(PromptsTest, AFieldDefinedTwiceKeepsBothScreenLines) {
  ASSERT_TRUE(
      Load("T\nA1 First\nx\n\nB1 A1 Asks\nx\n\nA1 Second\nx\n\nC1 Sum\n=A1\n\nC1 Sum\n=2\n"));
  ASSERT_EQ(gPrompts.promptsOnScreen, 3);
  EXPECT_STREQ(gPrompts.promptOrder[0]->label, "First");
  EXPECT_STREQ(gPrompts.promptOrder[2]->label, "Second");
  EXPECT_EQ(Field('A', 1), gPrompts.promptOrder[2]);
  // B1 was defined while A1 was the first record.
  EXPECT_EQ(Field('B', 1)->dependsOn, gPrompts.promptOrder[0]);
  EXPECT_STREQ(Field('C', 1)->textValue, "2");
  // Five records, each released once (the sanitizer build checks the rest).
  EXPECT_EQ(gPrompts.records.size(), 5u);
  prompts::ReleasePrompts();
  EXPECT_TRUE(gPrompts.records.empty());
  EXPECT_EQ(Field('A', 1), nullptr);
}

TEST_F(PromptsTest, TwoHundredFiftyFivePromptsFitAndTheNextIsRefused) {
  // The formula is the 256th record but takes no screen line, so the limit of 255 does not count
  // it.
  ASSERT_TRUE(Load("T\n" + Prompts(255) + "Z1 Sum\n=A1+A2\n")) << message_;
  EXPECT_EQ(gPrompts.promptsOnScreen, 255);
  EXPECT_EQ(gPrompts.promptOrder[254], Field('B', 55));
  prompts::ReleasePrompts();
  EXPECT_FALSE(Load("T\n" + Prompts(256)));
  EXPECT_EQ(message_, "Too many prompts in T.pro");
  EXPECT_EQ(gPrompts.promptsOnScreen, 0);
}

TEST_F(PromptsTest, LongLinesShiftTheThreeLinePattern) {
  // The 140-character name line arrives as two pieces; the second is read
  // as the type line (it starts with "d": a date), the real type line as
  // the message line.
  const std::string nameLine = "A1 " + std::string(129, 'n') + "date-ish";
  // "A1 " and 129 letters fill the 132 characters of one piece, so the next piece begins exactly
  // at the "d".
  ASSERT_TRUE(Load("T\n" + nameLine + "\nx\n")) << message_;
  EXPECT_EQ(Field('A', 1)->kind, prompts::kDate);
  EXPECT_STREQ(Field('A', 1)->message, "x");

  // A title line over 80 characters: the rest is the first name line.
  ASSERT_TRUE(Load(std::string(80, 'T') + "A1 Name\nx\n")) << message_;
  EXPECT_EQ(std::string(gPrompts.promptTitle), std::string(80, 'T'));
  EXPECT_STREQ(Field('A', 1)->label, "Name");

  // Exactly 80 and 132 characters are whole lines.
  ASSERT_TRUE(Load(std::string(80, 'T') + "\r\nA1 " + std::string(129, 'n') + "\r\nd\r\n"))
      << message_;
  // Had the end of the full name line come as an empty line of its own, that would have been the
  // type line and the field plain text.
  EXPECT_EQ(Field('A', 1)->kind, prompts::kDate);
}

TEST_F(PromptsTest, AFormulaTooDeepForTheParserStopsTheLoadWithItsOwnText) {
  // At 37 characters the formula is well within the length limit; its 18 nested parentheses are
  // what the parser cannot hold.
  const std::string deep = std::string(18, '(') + "1" + std::string(18, ')');
  scratch_.Write("T.pro", "T\nA1 Ok\n=(1)\n\nA2 Deep\n=" + deep + "\n\nA3 Bad\n=1+\n");
  const std::string old = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  const platform::Status stopped = prompts::LoadPromptFile("T.pro");
  // The working directory belongs to the whole process, so it is put back before the checks.
  std::filesystem::current_path(old);
  EXPECT_TRUE(prompts::IsTooDeep(stopped));
  EXPECT_EQ(stopped.message(), "Parser stack overflow.");
  EXPECT_EQ(stopped.line(), 6u);
  // A1 had loaded without error and is released along with the rest.
  EXPECT_TRUE(gPrompts.records.empty());
  // No other failure is.
  EXPECT_FALSE(prompts::IsTooDeep(prompts::LoadPromptFile("missing.pro")));
  EXPECT_FALSE(prompts::IsTooDeep(platform::Status()));

  // A check that goes on past errors lists it on its type line, and the next.
  std::filesystem::current_path(dir_);
  const prompts::LoadReport report = prompts::CheckPromptFile("T.pro");
  std::filesystem::current_path(old);
  ASSERT_EQ(report.errors.size(), 2u);
  EXPECT_EQ(report.errors[0].line, 6u);
  EXPECT_EQ(report.errors[0].message, "Parser stack overflow.");
  EXPECT_EQ(report.errors[1].line, 9u);
}

TEST_F(PromptsTest, FixtureFilesShowTheFaults) {
  struct Case {
    const char* file;
    const char* message;  // null: loads
  } cases[] = {
      {"sample.pro", nullptr},
      {"crlf-ctrlz.pro", nullptr},
      {"binary.pro", "Invalid Field Name on line 2 of Prompt File "},
      {"nul-bytes.pro", "On line 5 of "},
  };
  test::ForEachCase(cases, &Case::file, [&](const Case& c) {
    const std::string path = Fixture(c.file);
    const bool ok = LoadFile(path);
    if (c.message == nullptr) {
      EXPECT_TRUE(ok) << c.file << ": " << message_;
    } else {
      EXPECT_FALSE(ok) << c.file;
      // Only the start is compared, since the path that follows depends on where the sources are;
      // rfind from position 0 matches nowhere else.
      EXPECT_EQ(message_.rfind(c.message, 0), 0u) << c.file << ": " << message_;
    }
    prompts::ReleasePrompts();
  });
}

TEST_F(PromptsTest, TheSampleFixtureLoadsEveryKind) {
  const std::string path = Fixture("sample.pro");
  ASSERT_TRUE(LoadFile(path)) << message_;
  EXPECT_STREQ(gPrompts.promptTitle, "Customer record");
  // The formula field C1 is not among the eight. This is an ASSERT because the loop below reads
  // promptOrder up to index 7.
  ASSERT_EQ(gPrompts.promptsOnScreen, 8);
  const prompts::PromptKind kinds[] = {
      prompts::kText, prompts::kDate,           prompts::kNumber, prompts::kTelephone,
      prompts::kZip,  prompts::kSocialSecurity, prompts::kText,   prompts::kText};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gPrompts.promptOrder[i]->kind, kinds[i]) << i;
  EXPECT_STREQ(Field('A', 1)->picture, "xxxxxxxxxxxxxxxxxxxx");
  EXPECT_STREQ(Field('A', 1)->message, "Enter the customer's full name");
  EXPECT_EQ(Field('A', 2)->message, nullptr);
  EXPECT_EQ(Field('C', 1)->kind, prompts::kFormula);
  EXPECT_STREQ(Field('C', 1)->textValue, "B1*1.08");
  EXPECT_EQ(Field('D', 2)->dependsOn, Field('D', 1));
  EXPECT_STREQ(Field('D', 2)->condition, "Y");
}

TEST_F(PromptsTest, ADosFileEndsAtCtrlZAndLosesItsCarriageReturns) {
  const std::string path = Fixture("crlf-ctrlz.pro");
  ASSERT_TRUE(LoadFile(path)) << message_;
  EXPECT_STREQ(gPrompts.promptTitle, "Dos file");
  ASSERT_EQ(gPrompts.promptsOnScreen, 1);
  EXPECT_STREQ(Field('A', 1)->label, "Name");
  EXPECT_STREQ(Field('A', 1)->message, "Type it");
  // Reading ends at the Ctrl-Z, so no second field may turn up.
  EXPECT_EQ(Field('A', 2), nullptr);
}

}  // namespace
