// Recalculation: number fields from their text, formula fields in table
// order, each once.
#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"
#include "formula_fixture.h"

namespace {

using formula::kErrorValue;
using formulatest::FormulaTest;

// Checks how text becomes a number and how formula::Recalculate passes over the fields. The later
// tests set up fields with Field, recalculate, and read numberValue from the records. Those values
// last from one recalculation to the next, so a formula can see results of the previous pass.
TEST(LeadingNumber, TakesTheLongestDecimalBeginning) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12.0},
      {"   ", 0.0},
      {"", 0.0},
      {"  -1.5e2x", -150.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"2E3", 2000.0},
      {"abc", 0.0},
      {"-", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"1,5", 1.0},
      {"1e999", kErrorValue},
      {"-1e999", kErrorValue},
      {"\t5", 0.0},
      {"  42   ", 42.0},
  };
  for (const Case& c : cases) EXPECT_EQ(formula::LeadingNumber(c.text), c.value) << c.text;
}

TEST_F(FormulaTest, NumberFieldsAreReadFromTheirText) {
  prompts::PromptRecord* a = Field("A1", prompts::kNumber, "12abc");
  prompts::PromptRecord* b = Field("A2", prompts::kNumber, "      ");
  // The 5 must survive: the text "99" of a text field is not read as a number.
  prompts::PromptRecord* t = Field("A3", prompts::kText, "99", 5.0);
  prompts::PromptRecord* d = Field("A4", prompts::kDate, "01/02/88", 0.0);
  // Adds 12, 0 for the blank field and 0 for the date.
  prompts::PromptRecord* sum = Field("A5", prompts::kFormula, "A1:A2+A4");
  formula::Recalculate();
  EXPECT_EQ(a->numberValue, 12.0);
  EXPECT_EQ(b->numberValue, 0.0);
  EXPECT_EQ(t->numberValue, 5.0);  // only number and formula fields change
  EXPECT_EQ(d->numberValue, 0.0);
  EXPECT_EQ(sum->numberValue, 12.0);
}

TEST_F(FormulaTest, AFormulaReadingItselfGrowsAtEveryRecalculation) {
  prompts::PromptRecord* b1 = Field("B1", prompts::kFormula, "B1+1");
  // One evaluation per pass takes B1 from 0 to 1, 2 and 3.
  for (int i = 1; i <= 3; ++i) {
    formula::Recalculate();
    EXPECT_EQ(b1->numberValue, i);
  }
}

TEST_F(FormulaTest, FormulasAreComputedInTableOrderNotByDependency) {
  Field("A1", prompts::kNumber, "5");
  // C1 comes before D1 in the table, so it reads D1 too early: 0 * 2 in the first pass, 5 * 2 in
  // the second, while D1 itself moves on to 7.
  prompts::PromptRecord* c1 = Field("C1", prompts::kFormula, "D1*2");
  prompts::PromptRecord* d1 = Field("D1", prompts::kFormula, "A1");
  formula::Recalculate();
  EXPECT_EQ(c1->numberValue, 0.0);
  EXPECT_EQ(d1->numberValue, 5.0);
  std::snprintf(prompts::gPrompts.fieldTable[0][0]->textValue, prompts::kTextValueSize, "7");
  formula::Recalculate();
  EXPECT_EQ(c1->numberValue, 10.0);  // D1 as the previous recalculation left it
  EXPECT_EQ(d1->numberValue, 7.0);
}

TEST_F(FormulaTest, AnInvalidStoredFormulaGivesZero) {
  // Starting from 9 shows that the 0 is written, not left over.
  prompts::PromptRecord* f = Field("A1", prompts::kFormula, "1+", 9.0);
  formula::Recalculate();
  EXPECT_EQ(f->numberValue, 0.0);
}

}  // namespace
