// The batch print (see print_command.h).
#include "app/print_command.h"

#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/form_commands.h"
#include "app/shell_state.h"

namespace app {

int RunPrintCommand(const CommandLine& line) {
  std::vector<responses::IndexEntry> sets;
  std::vector<std::string> passedOver;
  std::string error;
  if (!SelectAnswerSets(line.printNames, sets, passedOver, error)) {
    BatchError(error);
    return kBatchFailed;
  }
  for (const std::string& problem : passedOver) BatchError(problem);
  bool partly = !passedOver.empty();
  if (sets.empty()) {
    // As the menu command, which opens no job when there is nothing to print.
    BatchError(gShell.indexFileName + " lists no answer sets: nothing is printed");
    return partly ? kBatchPartly : kBatchDone;
  }
  const bool printed = PrintAnswerSets(
      sets, line.responsesOnly,
      [&](const std::string& problem) {
        BatchError(problem);
        partly = true;
      },
      SetFiles::Checked, EmptySets::Told);
  if (!printed) return kBatchFailed;
  return partly ? kBatchPartly : kBatchDone;
}

}  // namespace app
