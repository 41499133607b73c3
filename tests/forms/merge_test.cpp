// Merging values into template lines: value formatting, printer strings,
// responses-only mode, and what a number too long for its slot shows.
#include <string>

#include "forms/form_template.h"
#include "forms/merge.h"
#include "forms_fixture.h"

namespace formstest {
namespace {

using forms::FieldPosition;
using forms::FormatSlotValue;
using forms::MergeFormLine;

std::string Merge(std::string line, bool toPrinter, bool responsesOnly) {
  FieldPosition position;
  MergeFormLine(line, position, toPrinter, responsesOnly);
  return line;
}

using MergeTest = FormsTest;

TEST_F(MergeTest, ResponsesOnlyLeavesOnlyTheValues) {
  Field("A1", prompts::kText, "Smith");
  Field("A2", prompts::kNumber, "42", 42.0, 0);
  const std::string line = "Name: ^A1      ^  Age: ^A2 ^";
  ASSERT_EQ(line.size(), 28u);

  std::string only = Merge(line, false, true);
  EXPECT_EQ(only, std::string(6, ' ') + "Smith" + std::string(5, ' ') + std::string(7, ' ') + "42" +
                      std::string(3, ' '));
  EXPECT_EQ(only.size(), 28u);

  EXPECT_EQ(Merge(line, false, false), "Name: Smith       Age: 42   ");
}

TEST_F(MergeTest, SlotValuesByKind) {
  prompts::PromptRecord* text = Field("A1", prompts::kText, "Alexander the Great");
  prompts::PromptRecord* money = Field("A2", prompts::kNumber, "", -3.14159, 2);
  prompts::PromptRecord* total = Field("A3", prompts::kFormula, "A2*2", 1234.5);
  prompts::PromptRecord* phone = Field("A4", prompts::kTelephone, "(555) 123-4567");
  prompts::PromptRecord* big = Field("A5", prompts::kNumber, "", 123456.0, 0);
  prompts::PromptRecord* error = Field("A6", prompts::kFormula, "1/0", 1.7976931348623157e308);
  struct Case {
    prompts::PromptRecord* field;
    int width;
    const char* expected;
  } cases[] = {
      {text, 9, "Alexander"},  // cut to the slot
      {text, 22, "Alexander the Great   "},
      {money, 8, "-3.14   "},  // left-aligned, rounded by the format
      {total, 8, "1234.50 "},  // formulas have two decimals
      {phone, 16, "(555) 123-4567  "},
      {big, 6, "123456"},         // exactly fills
      {big, 5, "*****"},          // too long: the slot is marked, not overrun
      {error, 10, "**********"},  // the error value has 309 digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSlotValue(*c.field, c.width), c.expected) << c.expected;
  }
  text->width = 4;
  EXPECT_EQ(FormatSlotValue(*text), "Alex");
}

TEST_F(MergeTest, LongNumberKeepsTheRestOfTheLineInPlace) {
  Field("A1", prompts::kNumber, "", 1234567.0, 0);
  EXPECT_EQ(Merge("[^A1^] tail", false, false), "[****] tail");
}

TEST_F(MergeTest, EverySlotKeepsItsOwnWidth) {
  prompts::PromptRecord* name = Field("A1", prompts::kText, "Smith");
  name->width = 10;  // as loaded: the last slot's width
  EXPECT_EQ(Merge("|^A1^|^A1      ^|", false, false), "|Smit|Smith     |");
}

TEST_F(MergeTest, PrinterStringsOnlyOnTheWayToThePrinter) {
  prompts::PromptRecord* name = Field("A1", prompts::kText, "Smith");
  Field("A2", prompts::kText, "Jones");
  name->printerPrefix = prompts::OwnText(
      "\x1b"
      "E");
  name->printerSuffix = prompts::OwnText(
      "\x1b"
      "F");
  const std::string line = "To ^A1   ^ and ^A2   ^.";
  EXPECT_EQ(Merge(line, true, false),
            "To \x1b"
            "ESmith  \x1b"
            "F and Jones  .");
  EXPECT_EQ(Merge(line, false, false), "To Smith   and Jones  .");
  EXPECT_EQ(Merge(line, true, true),
            "   \x1b"
            "ESmith  \x1b"
            "F     Jones   ");
}

TEST_F(MergeTest, PositionCarriesAcrossLinesUntilReset) {
  Field("A1", prompts::kText, "1");
  Field("A2", prompts::kText, "2");
  Field("C3", prompts::kText, "3");
  FieldPosition position;
  std::string first = "^A1^ ^^";
  std::string second = "^^ ^^";
  MergeFormLine(first, position, false, false);
  MergeFormLine(second, position, false, false);
  EXPECT_EQ(first, "1    2 ");
  EXPECT_EQ(second, "3  3 ");
  EXPECT_TRUE(forms::NextDefinedField(position) == false);
  EXPECT_EQ(position.letter, 2);
  EXPECT_EQ(position.number, 2);
}

TEST_F(MergeTest, NextDefinedFieldWalksTheTableInOrder) {
  Field("A200", prompts::kText);
  Field("B1", prompts::kText);
  Field("Z200", prompts::kText);
  FieldPosition position;
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 199);
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 1000);
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 25199);
  EXPECT_FALSE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 25199);
}

}  // namespace
}  // namespace formstest
