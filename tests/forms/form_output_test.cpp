// The printed bytes and the screen pages of one form: page breaks, line
// ends, printer strings only on paper, long lines.
#include <cstdio>
#include <string>

#include "forms/form_output.h"
#include "forms/form_template.h"
#include "forms/merge.h"
#include "forms_fixture.h"

namespace formstest {
namespace {

using forms::gForms;
using forms::PrintedForm;
using forms::ScreenPages;

class FormOutputTest : public FormsTest {
 protected:
  // A template of n lines "line 1" ... "line n".
  void Lines(int n) {
    gForms.lines.clear();
    for (int i = 1; i <= n; ++i) gForms.lines.push_back("line " + std::to_string(i));
  }
  static std::string Printed(int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
  }
};

TEST_F(FormOutputTest, PrinterPagesOf54Lines) {
  Lines(0);
  EXPECT_EQ(PrintedForm(false), "\f");
  Lines(54);
  EXPECT_EQ(PrintedForm(false), Printed(1, 54) + "\f");
  Lines(55);
  EXPECT_EQ(PrintedForm(false), Printed(1, 54) + "\f" + Printed(55, 55) + "\f");
  Lines(109);
  EXPECT_EQ(PrintedForm(false),
            Printed(1, 54) + "\f" + Printed(55, 108) + "\f" + Printed(109, 109) + "\f");
}

TEST_F(FormOutputTest, ScreenPagesOf24Lines) {
  Lines(0);
  EXPECT_TRUE(ScreenPages(false).empty());
  Lines(24);
  ASSERT_EQ(ScreenPages(false).size(), 1u);
  Lines(25);
  auto pages = ScreenPages(false);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 24u);
  EXPECT_EQ(pages[0][23], "line 24");
  ASSERT_EQ(pages[1].size(), 1u);
  EXPECT_EQ(pages[1][0], "line 25");
}

TEST_F(FormOutputTest, PaperAndScreenDiffer) {
  prompts::PromptRecord* name = Field("A1", prompts::kText, "Smith");
  Field("A2", prompts::kNumber, "42", 42.0, 0);
  Emphasised(name);
  std::string wide = std::string(90, '-') + "^A2^";
  gForms.lines = {"Name: ^A1      ^  Age: ^A2 ^", wide};

  EXPECT_EQ(PrintedForm(false),
            "Name: \x1b"
            "ESmith     \x1b"
            "F  Age: 42   \r\n" +
                std::string(90, '-') + "42  \r\n\f");
  EXPECT_EQ(PrintedForm(true),
            "      \x1b"
            "ESmith     \x1b"
            "F       42   \r\n" +
                std::string(90, ' ') + "42  \r\n\f");

  auto pages = ScreenPages(false);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], "Name: Smith       Age: 42   ");
  EXPECT_EQ(pages[0][1], std::string(80, '-'));  // cut at column 80
  EXPECT_EQ(ScreenPages(true)[0][0],
            std::string(6, ' ') + "Smith" + std::string(12, ' ') + "42" + std::string(3, ' '));
}

TEST_F(FormOutputTest, EveryFormStartsFromTheFirstField) {
  Field("A1", prompts::kText, "one");
  Field("A2", prompts::kText, "two");
  gForms.lines = {"^  ^ ^  ^"};
  EXPECT_EQ(PrintedForm(false), "one  two \r\n\f");
  EXPECT_EQ(PrintedForm(false), "one  two \r\n\f");
  EXPECT_EQ(ScreenPages(false)[0][0], "one  two ");
}

// The form is laid out once for all the answer sets it prints; a new
// template, a new field, a field defined again or a new prompt file each
// make the next print follow them.
TEST_F(FormOutputTest, EachPrintFollowsTheFormAndTheFieldsAsTheyAreNow) {
  prompts::PromptRecord* one = Field("A1", prompts::kText, "one");
  gForms.lines = {"^A1 ^ ^  ^"};
  EXPECT_EQ(PrintedForm(false), "one   one \r\n\f");  // no field after A1: A1 again
  std::snprintf(one->textValue, sizeof one->textValue, "%-80s", "uno");
  EXPECT_EQ(PrintedForm(false), "uno   uno \r\n\f");
  Field("B7", prompts::kText, "bee");
  EXPECT_EQ(PrintedForm(false), "uno   bee \r\n\f");
  Field("A1", prompts::kNumber, "", 2.5, 1);
  EXPECT_EQ(PrintedForm(false), "2.5   bee \r\n\f");
  gForms.lines[0] = "^B7  ^";
  EXPECT_EQ(PrintedForm(false), "bee   \r\n\f");
  prompts::ResetPromptState();
  Field("B7", prompts::kText, "new");
  EXPECT_EQ(PrintedForm(false), "new   \r\n\f");
  EXPECT_EQ(ScreenPages(false)[0][0], "new   ");
}

// A form laid out once for a whole print command prints each answer set
// as merging every line of the template afresh does: values of every kind
// and length, printer strings, unnamed and undefined slots, page breaks, in
// both modes.
TEST_F(FormOutputTest, AFormLaidOutOncePrintsEverySetAsTheMergeDoes) {
  prompts::PromptRecord* text = Field("A1", prompts::kText, "Smith");
  prompts::PromptRecord* amount = Field("A2", prompts::kNumber, "", 0.0, 2);
  prompts::PromptRecord* total = Field("C1", prompts::kFormula);
  Field("B3", prompts::kDate, "01/02/03");
  text->printerPrefix = prompts::OwnText(
      "\x1b"
      "E");
  amount->printerSuffix = prompts::OwnText(
      "\x1b"
      "F");
  total->printerPrefix = prompts::OwnText("");
  gForms.lines = {"Name ^A1     ^ amount ^A2      ^^^", "^ ^ ^C1  ^ ^Z9^ ^b3     ^ tail", "",
                  "no slots"};
  for (int i = 0; i < 60; ++i) gForms.lines.push_back("line " + std::to_string(i) + " ^C1^");
  for (const bool only : {false, true}) {
    const forms::PrinterForm form(only);
    const struct {
      const char* text;
      double amount;
      double total;
    } sets[] = {
        {"Jones", 12.5, -3.25},
        {"A name much longer than its slot", 1234567.891, 1e300},
        {"", -0.004, 99.995},
        {"Smith", formula::kErrorValue, 0.0},
    };
    for (const auto& set : sets) {
      std::snprintf(text->textValue, sizeof text->textValue, "%-80s", set.text);
      amount->numberValue = set.amount;
      total->numberValue = set.total;
      std::string merged;
      forms::FieldPosition position;
      for (size_t i = 0; i < gForms.lines.size(); ++i) {
        if (i > 0 && i % 54 == 0) merged += '\f';
        forms::AppendMergedLine(gForms.lines[i], position, true, only, merged);
        merged += "\r\n";
      }
      merged += '\f';
      std::string printed = "before";
      form.AppendTo(printed);
      EXPECT_EQ(printed, "before" + merged) << set.text << (only ? ", responses only" : "");
    }
  }
}

}  // namespace
}  // namespace formstest
