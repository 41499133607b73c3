// Fuzzes the form-file and control-file loaders and the merge. The input is
// a form file, optionally followed by a 0xFF byte and a control file; a form
// that loads is merged in every mode and made into printed and shown forms.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/control_file.h"
#include "forms/form_loader.h"
#include "forms/form_output.h"
#include "forms/form_template.h"
#include "forms/merge.h"
#include "prompts/prompt_record.h"

namespace {

std::string gDir;

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void Define(const char* name, prompts::PromptKind kind, double number, uint8_t decimals,
            const char* text) {
  prompts::PromptRecord* record = prompts::CreatePromptRecord();
  if (record == nullptr) return;
  record->letterIndex = static_cast<int8_t>(name[0] - 'A');
  record->numberIndex = static_cast<uint8_t>(std::atoi(name + 1) - 1);
  record->kind = kind;
  record->numberValue = number;
  record->decimals = decimals;
  std::snprintf(record->textValue, sizeof record->textValue, "%-80s", text);
  if (kind == prompts::kDate) record->picture = prompts::OwnText("99/99/99");
  prompts::EnterInFieldTable(record);
}

void DefineFields() {
  Define("A1", prompts::kText, 0, 0, "Smith");
  Define("A2", prompts::kNumber, -1234.5678, 2, "");
  Define("A3", prompts::kNumber, 42, 0, "");
  Define("A200", prompts::kNumber, 1.7976931348623157e308, 9, "");
  Define("B5", prompts::kFormula, 1.7976931348623157e308, 2, "A2*2");
  Define("C1", prompts::kDate, 0, 0, "12/25/88");
  Define("Z200", prompts::kText, 0, 0, "last");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (gDir.empty()) {
    char pattern[] = "/tmp/fuzz-forms-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 0;
    gDir = pattern;
  }
  prompts::ResetPromptState();
  forms::ResetFormsState();
  DefineFields();

  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
  size_t formSize = split != nullptr ? static_cast<size_t>(split - data) : size;
  const std::string form = gDir + "/F.frm";
  const std::string control = gDir + "/F.ctl";
  WriteBytes(form, data, formSize);
  if (split != nullptr) {
    WriteBytes(control, split + 1, size - formSize - 1);
  } else {
    unlink(control.c_str());
  }

  std::string message;
  if (forms::LoadFormFile(form, message)) {
    for (int mode = 0; mode < 4; ++mode) {
      const bool toPrinter = (mode & 1) != 0;
      const bool responsesOnly = (mode & 2) != 0;
      forms::FieldPosition position;
      for (const std::string& line : forms::gForms.lines) {
        std::string copy = line;
        forms::MergeFormLine(copy, position, toPrinter, responsesOnly);
        if (toPrinter) continue;
        // Off the printer every slot is filled to its own width, so the
        // line keeps its length and, for responses only, its blanks.
        if (copy.size() != line.size()) __builtin_trap();
        if (responsesOnly) {
          bool inSlot = false;
          for (size_t i = 0; i < line.size(); ++i) {
            const bool caret = line[i] == '^';
            if (!inSlot && !caret && copy[i] != ' ') __builtin_trap();
            if (caret) inSlot = !inSlot;
          }
        }
      }
    }
    const std::string printed = forms::PrintedForm(false);
    if (printed.empty() || printed.back() != '\f') __builtin_trap();
    for (const auto& page : forms::ScreenPages(true)) {
      if (page.empty() || page.size() > static_cast<size_t>(forms::kScreenPageLines))
        __builtin_trap();
      for (const std::string& line : page) {
        if (line.size() > static_cast<size_t>(forms::kScreenLineWidth)) __builtin_trap();
      }
    }
  } else if (message.empty() || message.size() > 132) {
    __builtin_trap();  // a failed load always explains itself, within the buffer
  }
  prompts::ResetPromptState();
  forms::ResetFormsState();
  return 0;
}
