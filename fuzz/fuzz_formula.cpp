// Fuzzes EvaluateFormula over a few defined fields (numbers, a text field,
// the error value, a formula). A valid formula must give a finite value,
// come back in capitals and evaluate the same again; an invalid one must be
// left as it was. Stack overflow ends the program in real use and comes back
// here as an exception; its text must be the only output, and the captured
// output is cleared after it so that it does not pile up over millions of
// inputs. Standard output goes to /dev/null (libFuzzer reports on standard
// error), so the overflow text does not flood the terminal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formula/formula.h"
#include "platform/pc.h"
#include "prompts/prompt_record.h"

namespace {

void Define(int letter, int number, uint8_t kind, double value, const char* text) {
  prompts::PromptRecord* record = prompts::CreatePromptRecord();
  if (record == nullptr) return;
  record->letterIndex = static_cast<int8_t>(letter);
  record->numberIndex = static_cast<uint8_t>(number);
  record->kind = kind;
  record->numberValue = value;
  std::snprintf(record->textValue, sizeof record->textValue, "%s", text);
  prompts::EnterInFieldTable(record);
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  platform::SetExitThrows(true);
  Define(0, 0, prompts::kNumber, 5.0, "5");
  Define(0, 1, prompts::kText, 0.0, "text");
  Define(0, 2, prompts::kNumber, formula::kErrorValue, "1e400");
  Define(0, 3, prompts::kNumber, -1e-300, "-1e-300");
  Define(1, 0, prompts::kFormula, 7.0, "A1+2");
  Define(25, 199, prompts::kDate, 0.0, "01/02/88");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char text[128] = {};
  const size_t length = size < sizeof text - 1 ? size : sizeof text - 1;
  std::memcpy(text, data, length);
  char before[128];
  std::memcpy(before, text, sizeof text);
  try {
    int status = formula::kFormulaInvalid;
    const double value = formula::EvaluateFormula(text, status);
    if (status == formula::kFormulaValid) {
      if (!std::isfinite(value)) __builtin_trap();
      for (size_t i = 0; i < sizeof text; ++i) {
        if (text[i] != Upper(before[i])) __builtin_trap();
        if (before[i] == '\0') break;
      }
      int again = formula::kFormulaInvalid;
      const double second = formula::EvaluateFormula(text, again);
      if (again != formula::kFormulaValid || std::memcmp(&second, &value, sizeof value) != 0) {
        __builtin_trap();
      }
    } else {
      if (value != 0.0 || std::memcmp(text, before, sizeof text) != 0) __builtin_trap();
    }
    if (!platform::StdoutBytes().empty()) __builtin_trap();
  } catch (const platform::ExitRequest& exit) {
    if (exit.status != 2 || platform::StdoutBytes() != "Parser stack overflow.") __builtin_trap();
    platform::ClearStdoutBytes();
  }
  return 0;
}
