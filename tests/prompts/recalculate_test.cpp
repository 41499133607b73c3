// Recalculation: number fields from their text, formula fields in table
// order by their compiled code, the values fields give formulas, and the
// whole table against a walk that evaluates every formula's text again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formula/formula.h"
#include "prompts/prompt_record.h"
#include "prompts/recalculate.h"
#include "prompts_fixture.h"
#include "support/cases.h"
#include "support/formula_generator.h"

namespace {

using formula::kErrorValue;
using prompts::gPrompts;
using prompts::PromptRecord;
using promptstest::PromptsTest;

// Defines field `name` ("A1") of `kind` with `text` as its textValue.
PromptRecord* Define(const char* name, prompts::PromptKind kind, const char* text = "",
                     double number = 0.0) {
  PromptRecord* record = prompts::CreatePromptRecord();
  record->letterIndex = static_cast<int8_t>(name[0] - 'A');
  record->numberIndex = static_cast<uint8_t>(std::atoi(name + 1) - 1);
  record->kind = kind;
  record->numberValue = number;
  std::snprintf(record->textValue, sizeof record->textValue, "%s", text);
  prompts::EnterInFieldTable(record);
  return record;
}

// Recalculation as it was done before formulas were compiled: both passes
// over the table, every formula's text parsed and evaluated where it stands.
void RecalculateByParsing() {
  for (auto& column : gPrompts.fieldTable) {
    for (PromptRecord* record : column) {
      if (record != nullptr && record->kind == prompts::kNumber) {
        record->numberValue = formula::LeadingNumber(record->textValue);
      }
    }
  }
  for (auto& column : gPrompts.fieldTable) {
    for (PromptRecord* record : column) {
      if (record != nullptr && record->kind == prompts::kFormula) {
        int status = formula::kFormulaInvalid;
        record->numberValue =
            formula::EvaluateFormula(record->textValue, prompts::kTableValues, status);
      }
    }
  }
}

TEST_F(PromptsTest, NumberFieldsAreReadFromTheirText) {
  PromptRecord* a = Define("A1", prompts::kNumber, "12abc");
  PromptRecord* b = Define("A2", prompts::kNumber, "      ");
  PromptRecord* t = Define("A3", prompts::kText, "99", 5.0);
  PromptRecord* d = Define("A4", prompts::kDate, "01/02/88", 0.0);
  PromptRecord* sum = Define("A5", prompts::kFormula, "A1:A2+A4");
  prompts::Recalculate();
  EXPECT_EQ(a->numberValue, 12.0);
  EXPECT_EQ(b->numberValue, 0.0);
  EXPECT_EQ(t->numberValue, 5.0);  // only number and formula fields change
  EXPECT_EQ(d->numberValue, 0.0);
  EXPECT_EQ(sum->numberValue, 12.0);
}

TEST_F(PromptsTest, FieldsGiveFormulasTheirValueByKind) {
  Define("A1", prompts::kText, "hello", 3.0);
  Define("B1", prompts::kNumber, "2.5");
  Define("C1", prompts::kFormula, "1+1");
  Define("D1", prompts::kDate, "01/02/88", 0.0);
  Define("E1", prompts::kZip, "12345", 0.0);
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"A1", kErrorValue}, {"A1+1", kErrorValue}, {"A1*0", 0.0},
      {"B1", 2.5},         {"C1", 2.0},           {"D1+E1", 0.0},
      {"F1", 0.0},         {"B1:E1", 4.5},        {"A1:B1", kErrorValue},
  };
  int row = 0;
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    Define(("G" + std::to_string(++row)).c_str(), prompts::kFormula, c.text);
  });
  prompts::Recalculate();
  row = 0;
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    EXPECT_EQ(prompts::gPrompts.fieldTable['G' - 'A'][row++]->numberValue, c.value) << c.text;
  });
  EXPECT_EQ(prompts::FieldNumberValue(0, 0), kErrorValue);
  EXPECT_EQ(prompts::FieldNumberValue(1, 0), 2.5);
  EXPECT_EQ(prompts::FieldNumberValue(25, 199), 0.0);
}

TEST_F(PromptsTest, AFormulaReadingItselfGrowsAtEveryRecalculation) {
  PromptRecord* b1 = Define("B1", prompts::kFormula, "B1+1");
  for (int i = 1; i <= 3; ++i) {
    prompts::Recalculate();
    EXPECT_EQ(b1->numberValue, i);
  }
}

TEST_F(PromptsTest, FormulasAreComputedInTableOrderNotByDependency) {
  // Defined in another order than the table's: the table's counts.
  PromptRecord* d1 = Define("D1", prompts::kFormula, "A1");
  PromptRecord* a1 = Define("A1", prompts::kNumber, "5");
  PromptRecord* c1 = Define("C1", prompts::kFormula, "D1*2");
  prompts::Recalculate();
  EXPECT_EQ(c1->numberValue, 0.0);
  EXPECT_EQ(d1->numberValue, 5.0);
  std::snprintf(a1->textValue, prompts::kTextValueSize, "7");
  prompts::Recalculate();
  EXPECT_EQ(c1->numberValue, 10.0);  // D1 as the previous recalculation left it
  EXPECT_EQ(d1->numberValue, 7.0);
}

TEST_F(PromptsTest, AnInvalidStoredFormulaGivesZero) {
  PromptRecord* f = Define("A1", prompts::kFormula, "1+", 9.0);
  prompts::Recalculate();
  EXPECT_EQ(f->numberValue, 0.0);
}

TEST_F(PromptsTest, FormulasReadFieldsDefinedLaterAndTheLastOfTwoDefinitions) {
  // B1 names A2 before it is defined, C1 names A1, which is defined twice:
  // the formulas read what the table holds once the file is loaded.
  ASSERT_TRUE(
      Load("T\n"
           "B1 Sum\n=a2*2+c1\n\n"
           "A1 First\n2\n\n"
           "C1 Twice\n=A1+1\n\n"
           "A2 Later\n2\n\n"
           "A1 Again\n2\n\n"
           "C1 Twice\n=A1+100\n\n"))
      << message_;
  EXPECT_STREQ(Field('B', 1)->textValue, "A2*2+C1");
  std::snprintf(Field('A', 1)->textValue, prompts::kTextValueSize, "3");
  std::snprintf(Field('A', 2)->textValue, prompts::kTextValueSize, "4");
  prompts::Recalculate();
  EXPECT_EQ(Field('C', 1)->numberValue, 103.0);
  EXPECT_EQ(Field('B', 1)->numberValue, 8.0);  // C1 was 0 before this pass reached it
  prompts::Recalculate();
  EXPECT_EQ(Field('B', 1)->numberValue, 111.0);
}

TEST_F(PromptsTest, AFieldEnteredAfterLoadingIsLinkedAtTheNextRecalculation) {
  ASSERT_TRUE(Load("T\nA1 Sum\n=B1+1\n\n")) << message_;
  prompts::Recalculate();
  EXPECT_EQ(Field('A', 1)->numberValue, 1.0);
  Define("B1", prompts::kNumber, "41");
  prompts::Recalculate();
  EXPECT_EQ(Field('A', 1)->numberValue, 42.0);
  Define("B1", prompts::kText, "41");
  prompts::Recalculate();
  EXPECT_EQ(Field('A', 1)->numberValue, kErrorValue);
}

// A loaded file of number fields and generated formulas, recalculated again
// and again with new answers: every value as the parsing walk gives it.
TEST_F(PromptsTest, RecalculationGivesWhatParsingEveryFormulaGave) {
  test::FormulaGenerator generator(15);
  std::string file = "Generated\n";
  for (int number = 1; number <= 14; ++number) {
    for (const char letter : {'A', 'C'}) {
      file += letter + std::to_string(number) + " Number\n2\n\n";
    }
    file += "D" + std::to_string(number) + " Text\n\"xxxx\"\n\n";
  }
  // Formulas in B, E and beyond: before and after the fields they read.
  int formulas = 0;
  for (const char letter : {'B', 'E', 'F', 'Z'}) {
    for (int number = 1; number <= 40; ++number) {
      std::string text;
      do {
        text = generator.Next();
        char copy[128];
        std::snprintf(copy, sizeof copy, "%s", text.c_str());
        int status = -1;
        formula::EvaluateFormula(copy, prompts::kTableValues, status);
        if (status == formula::kFormulaValid && text.size() <= 79) break;
      } while (true);
      file += letter + std::to_string(number) + " Formula\n=" + text + "\n\n";
      ++formulas;
    }
  }
  ASSERT_TRUE(Load(file)) << message_;
  ASSERT_EQ(gPrompts.formulaFields.size(), static_cast<size_t>(formulas));

  static const char* kAnswers[] = {"0",   "-0",    "1e308", "-1e308", "1e-320", "2.5", "1e999",
                                   "  7", "-3.25", "12abc", "",       "1e15",   "0.1", "-1"};
  for (int round = 0; round < 30; ++round) {
    for (PromptRecord* record : gPrompts.numberFields) {
      std::snprintf(record->textValue, prompts::kTextValueSize, "%s",
                    kAnswers[generator.Below(sizeof kAnswers / sizeof kAnswers[0])]);
    }
    // Both walks start from the values the last round left.
    double before[prompts::kLetters][prompts::kNumbers] = {};
    for (PromptRecord* record : gPrompts.formulaFields) {
      before[record->letterIndex][record->numberIndex] = record->numberValue;
    }
    prompts::Recalculate();
    double compiled[prompts::kLetters][prompts::kNumbers] = {};
    for (PromptRecord* record : gPrompts.formulaFields) {
      compiled[record->letterIndex][record->numberIndex] = record->numberValue;
      record->numberValue = before[record->letterIndex][record->numberIndex];
    }
    RecalculateByParsing();
    for (PromptRecord* record : gPrompts.formulaFields) {
      const double want = record->numberValue;
      const double got = compiled[record->letterIndex][record->numberIndex];
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
          << "round " << round << ", " << static_cast<char>('A' + record->letterIndex)
          << record->numberIndex + 1 << " = " << record->textValue << ": compiled " << got
          << ", parsed " << want;
    }
  }
}

}  // namespace
