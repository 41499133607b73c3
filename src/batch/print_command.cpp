// The batch print (see print_command.h).
#include "batch/print_command.h"

#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "session/answer_sets.h"
#include "session/print_answers.h"
#include "session/session_state.h"

namespace batch {

int RunPrintCommand(const session::CommandLine& line) {
  std::vector<responses::IndexEntry> sets;
  std::vector<std::string> passedOver;
  std::string error;
  if (!session::SelectAnswerSets(line.printNames, sets, passedOver, error)) {
    BatchError(error);
    return kBatchFailed;
  }
  for (const std::string& problem : passedOver) BatchError(problem);
  // Starts true when the selection already left something out; the callback below can also set it,
  // and nothing clears it.
  bool partly = !passedOver.empty();
  if (sets.empty()) {
    // As the menu command, which opens no job when there is nothing to print.
    BatchError(session::gSession.indexFileName + " lists no answer sets: nothing is printed");
    // An empty list is no failure: with one problem reported above this gives kBatchPartly, with
    // none kBatchDone.
    return partly ? kBatchPartly : kBatchDone;
  }
  const bool printed = session::PrintAnswerSets(
      sets, line.responsesOnly,
      [&](const std::string& problem) {
        BatchError(problem);
        partly = true;
      },
      session::SetFiles::Checked, session::EmptySets::Told);
  // Failure outranks partly: a job that reports one problem and then returns false ends as
  // kBatchFailed. Partly is read only after the call, since the callback changes it.
  if (!printed) return kBatchFailed;
  return partly ? kBatchPartly : kBatchDone;
}

}  // namespace batch
