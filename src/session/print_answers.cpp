// The work under the print commands: one answer set read into the fields
// and brought up to date, and the print job of one form or of many sets.
#include "session/print_answers.h"

#include <functional>
#include <string>
#include <vector>

#include "forms/form_output.h"
#include "prompts/recalculate.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/print_in_parts.h"
#include "session/print_job.h"
#include "session/response_fields.h"
#include "session/session_state.h"

namespace session {

bool TakeAnswerSet(const responses::IndexEntry& entry, std::string& problem, SetFiles files) {
  problem.clear();
  if (files == SetFiles::Unchecked &&
      responses::ResponseFileState(entry.fileName) != responses::FileState::Readable) {
    return false;
  }
  if (!ReadResponseFile(entry.fileName, false, &problem)) return false;
  prompts::Recalculate();
  return true;
}

std::string EmptySetText(const responses::IndexEntry& entry) {
  return std::string(entry.fileName) + " is empty: it is left out";
}

bool PrintAnswerSets(const std::vector<responses::IndexEntry>& entries, bool responsesOnly,
                     const std::function<void(const std::string&)>& report, SetFiles files,
                     EmptySets empty) {
  std::string error;
  if (!OpenPrintJob(gSession.formTitle, error)) {
    report(error);
    return false;
  }
  // Reading answers changes neither the template nor the field table.
  const forms::PrinterForm form(responsesOnly);
  PrintSetsInParts(entries, form, PrintParts(entries.size()), files, report, kMostPartBytes, empty);
  if (!ClosePrintJob(error)) {
    report(error);
    return false;
  }
  return true;
}

void PrintForm(const forms::PrinterForm& form) {
  if (std::string* raw = RawPrintJobBytes()) {
    form.AppendTo(*raw);
    WritePrintJob({});
    return;
  }
  std::string bytes;
  form.AppendTo(bytes);
  WritePrintJob(bytes);
}

void PrintForm(bool responsesOnly) {
  PrintForm(forms::PrinterForm(responsesOnly));
}

}  // namespace session
