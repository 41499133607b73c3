// Compiled formulas against the parser's own evaluation: the same status,
// the same stored text and, bit for bit, the same value, for the fuzz
// corpus and for many generated formulas over fields that hold every kind
// of edge value; and the code reads the fields at each run, not at linking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "formula_fixture.h"
#include "support/files.h"
#include "support/formula_generator.h"

namespace {

using formula::kErrorValue;
using formulatest::FormulaTest;

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class CompiledFormulaTest : public FormulaTest {
 protected:
  // Compares both ways of taking `text`; after the first comparison the
  // fields get new values and the linked code, run again, must follow.
  // Returns the status.
  int Compare(const std::string& text, test::FormulaGenerator& values) {
    char evaluated[128] = {};
    char compiled[128] = {};
    std::snprintf(evaluated, sizeof evaluated, "%s", text.c_str());
    std::memcpy(compiled, evaluated, sizeof compiled);

    formula::CompiledFormula code;
    const int status = code.Compile(compiled);
    code.Link(fields_);
    for (int round = 0; round < 2; ++round) {
      char again[128];
      std::memcpy(again, evaluated, sizeof again);
      int expected = -1;
      const double want = formula::EvaluateFormula(again, fields_, expected);
      EXPECT_EQ(status, expected) << text;
      EXPECT_STREQ(compiled, again) << text;
      const double got = code.Run();
      EXPECT_TRUE(SameBits(got, want)) << text << ": compiled " << got << ", parser " << want;
      if (round == 0) {
        // The text the parser saw first, for the next round's evaluation.
        std::memcpy(evaluated, again, sizeof evaluated);
        Refill(values);
      }
    }
    return status;
  }

  void Refill(test::FormulaGenerator& values) {
    for (int letter = 0; letter < 6; ++letter) {
      for (int number = 1; number <= 14; ++number) {
        const std::string name =
            std::string(1, static_cast<char>('A' + letter)) + std::to_string(number);
        fields_[name.c_str()] = values.FieldValue();
      }
    }
    fields_["Z200"] = values.FieldValue();
  }
};

TEST_F(CompiledFormulaTest, TheFuzzCorpusRunsAsTheParserComputesIt) {
  test::FormulaGenerator values(7);
  Refill(values);
  const std::filesystem::path corpus =
      std::filesystem::path(VORN_SOURCE_DIR) / "fuzz" / "corpus" / "fuzz_formula";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string bytes = test::ReadFile(entry.path().string());
    // As the fuzz target takes its input: up to the first zero byte.
    bytes = bytes.substr(0, std::min(bytes.find('\0'), size_t{127}));
    for (int i = 0; i < 20; ++i) Compare(bytes, values);
    ++files;
  }
  EXPECT_GT(files, 0) << corpus;
}

TEST_F(CompiledFormulaTest, GeneratedFormulasRunAsTheParserComputesThem) {
  test::FormulaGenerator generator(20261222);
  Refill(generator);
  int valid = 0;
  int tooDeep = 0;
  int invalid = 0;
  int errorValues = 0;
  constexpr int kFormulas = 40000;
  for (int i = 0; i < kFormulas; ++i) {
    const std::string text = generator.Next();
    const int status = Compare(text, generator);
    if (status == formula::kFormulaValid) {
      ++valid;
      char copy[128];
      std::snprintf(copy, sizeof copy, "%s", text.c_str());
      int ignored = 0;
      if (std::fabs(formula::EvaluateFormula(copy, fields_, ignored)) == kErrorValue) {
        ++errorValues;
      }
    } else if (status == formula::kFormulaTooDeep) {
      ++tooDeep;
    } else {
      ++invalid;
    }
    if (HasFailure()) break;  // one formula's report is enough
  }
  if (HasFailure()) return;
  // The generator reaches every outcome, and mostly valid formulas.
  EXPECT_GT(valid, kFormulas / 2);
  EXPECT_GT(errorValues, kFormulas / 50);
  EXPECT_GT(tooDeep, 100);
  EXPECT_GT(invalid, 1000);
}

TEST_F(CompiledFormulaTest, EveryRuleAndErrorAtItsEdge) {
  fields_["A1"] = kErrorValue;
  fields_["A2"] = -0.0;
  fields_["A3"] = 4.9e-324;
  fields_["B1"] = 3.0;
  test::FormulaGenerator values(1);
  const char* texts[] = {
      "1/0",         "0/0",         "A1+A1",        "A1-A1",      "-A1*2",        "A2",
      "-A2",         "A2*-1",       "A3*0.5",       "A3/2^1000",  "A1:A3",        "A1:D1",
      "-A1:A3",      "2^-1074",     "0^0",          "(-8)^(1/3)", "SQRT(-1)",     "LOG(0)",
      "EXP(-1000)",  "EXP(709.7)",  "SIN(1E16)",    "TAN(1E15)",  "COSH(1000)",   "POW10(308.9)",
      "ROUND(-0.4)", "TRUNC(-0.5)", "ACOS(1.0001)", "ASIN(-1)",   "ATAN(A1)",     "TANH(-A1)",
      "SQR(A1)",     "ABS(-A2)",    "LOG10(A3)",    "1E308*10",   "-1E308-1E308", "A1/A1",
      "B1^B1^B1",    "2*-B1^2",     "sqrt(b1)",     "a1:a200",    "Z200",         "B1:B1",
      "1-2-3-4",     "8/4/2",       "((((1))))",
  };
  for (const char* text : texts) {
    EXPECT_EQ(Compare(text, values), formula::kFormulaValid) << text;
  }
}

TEST(CompiledFormula, AnInvalidOrUncompiledFormulaRunsAsZero) {
  formula::CompiledFormula code;
  EXPECT_FALSE(code.IsCompiled());
  EXPECT_EQ(code.Run(), 0.0);
  char text[] = "1+";
  EXPECT_EQ(code.Compile(text), formula::kFormulaInvalid);
  EXPECT_TRUE(code.IsCompiled());
  EXPECT_EQ(code.Run(), 0.0);
  char valid[] = "2*3";
  ASSERT_EQ(code.Compile(valid), formula::kFormulaValid);
  EXPECT_EQ(code.Run(), 6.0);
  code.Forget();
  EXPECT_FALSE(code.IsCompiled());
  EXPECT_EQ(code.Run(), 0.0);
}

}  // namespace
