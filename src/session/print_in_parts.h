// Print all over many answer sets, shared out to worker processes: the sets
// are cut into parts in their order, each part is read, recalculated and
// merged by a worker of its own, and the program sends the forms to the job
// part after part, as one loop would have made them. A worker starts from
// the answers the program holds and first reads the sets just before its
// part, so that its part starts from what those leave (carried_answers.h);
// a part whose start is not exactly what the parts before it left, or whose
// worker failed, is done again by the program itself. The program ends with
// what the last set left.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "forms/form_output.h"
#include "responses/response_index.h"
#include "session/print_answers.h"

namespace session {

// The sets read before a worker's part, so that what a set leaves for the
// next (a formula reading one after it) reaches the part's first set.
constexpr size_t kSetsBeforePart = 2;
// Fewer sets than this per part would cost more in starting a worker than
// it saves.
constexpr size_t kLeastSetsInPart = 125;
constexpr int kMostParts = 8;
// The forms a part holds before they are sent: the sets beyond wait for the
// next round of parts.
constexpr size_t kMostPartBytes = 8 * 1024 * 1024;

// The parts to cut `sets` answer sets into on this machine.
int PrintParts(size_t sets);

struct PartsPrinted {
  int byWorkers = 0;  // parts whose worker's forms were taken
  int redone = 0;     // parts the program did again itself
};

// Prints a form of each entry to the open job with `form`, in rounds of at
// most `parts` parts (1: all here, in one loop), each part holding at most
// `mostPartBytes` of forms (but for one of kLeastSetsInPart sets); a round
// of too few sets for two parts is printed here. A set that cannot be read
// is passed over and told to `report` in its place in the order (an empty
// one only when `empty` says so).
PartsPrinted PrintSetsInParts(const std::vector<responses::IndexEntry>& entries,
                              const forms::PrinterForm& form, int parts, SetFiles files,
                              const std::function<void(const std::string&)>& report,
                              size_t mostPartBytes = kMostPartBytes,
                              EmptySets empty = EmptySets::Silent);

}  // namespace session
