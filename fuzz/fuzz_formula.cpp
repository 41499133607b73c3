// Fuzzes the formula language over a few fields holding edge values (a
// number, the error value as a text field gives it, a tiny negative, the
// largest double). Each input is taken both ways, by the parser's own
// evaluation and compiled; the two must agree on the status, on the stored
// text and, bit for bit, on the value, also after the fields change under
// the linked code. A valid formula must give a finite value and come back in
// capitals; any other must leave its text as it was and give 0. Nothing may
// write to standard output or end the program.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "platform/pc.h"

namespace {

class FuzzFields final : public formula::FieldValues {
 public:
  const double* Cell(int letterIndex, int numberIndex) const override {
    return &values[letterIndex][numberIndex];
  }
  double values[formula::kFieldLetters][formula::kFieldNumbers] = {};
};

FuzzFields gFields;

void SetFields(double a1, double a2, double a3, double a4, double b1, double z200) {
  gFields.values[0][0] = a1;
  gFields.values[0][1] = a2;
  gFields.values[0][2] = a3;
  gFields.values[0][3] = a4;
  gFields.values[1][0] = b1;
  gFields.values[25][199] = z200;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetExitThrows(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char text[128] = {};
  const size_t length = size < sizeof text - 1 ? size : sizeof text - 1;
  std::memcpy(text, data, length);
  char before[128];
  std::memcpy(before, text, sizeof text);
  char compiledText[128];
  std::memcpy(compiledText, text, sizeof text);
  try {
    SetFields(5.0, formula::kErrorValue, -1e-300, 7.0, 0.0, 1e308);
    int status = formula::kFormulaInvalid;
    const double value = formula::EvaluateFormula(text, gFields, status);

    formula::CompiledFormula code;
    if (code.Compile(compiledText) != status) __builtin_trap();
    if (std::memcmp(compiledText, text, sizeof text) != 0) __builtin_trap();
    code.Link(gFields);
    if (!SameBits(code.Run(), value)) __builtin_trap();

    if (status == formula::kFormulaValid) {
      if (!std::isfinite(value)) __builtin_trap();
      for (size_t i = 0; i < sizeof text; ++i) {
        if (text[i] != Upper(before[i])) __builtin_trap();
        if (before[i] == '\0') break;
      }
      // New values under the same linked code.
      SetFields(-0.0, 4.9e-324, formula::kErrorValue, -formula::kErrorValue, 2.5, -3.0);
      int again = formula::kFormulaInvalid;
      const double second = formula::EvaluateFormula(text, gFields, again);
      if (again != formula::kFormulaValid || !SameBits(code.Run(), second)) __builtin_trap();
    } else {
      if (value != 0.0 || std::memcmp(text, before, sizeof text) != 0) __builtin_trap();
    }
    if (!platform::StdoutBytes().empty()) __builtin_trap();
  } catch (const platform::ExitRequest&) {
    __builtin_trap();
  }
  return 0;
}
