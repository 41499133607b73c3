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
  std::string error;
  if (!SelectAnswerSets(line.printNames, sets, error)) {
    BatchError(error);
    return kBatchFailed;
  }
  if (sets.empty()) {
    // As the menu command, which opens no job when there is nothing to print.
    BatchError(gShell.indexFileName + " lists no answer sets: nothing is printed");
    return kBatchDone;
  }
  bool passedOver = false;
  const bool printed = PrintAnswerSets(sets, line.responsesOnly, [&](const std::string& problem) {
    BatchError(problem);
    passedOver = true;
  });
  if (!printed) return kBatchFailed;
  return passedOver ? kBatchPartly : kBatchDone;
}

}  // namespace app
