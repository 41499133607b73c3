// Choosing answer sets of the index by name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "responses/response_index.h"

namespace session {

// A list of answer sets to choose from reads at most this many records of
// an index: the pick list's rows stay within what a window holds, and a list
// of any index comes up at once.
constexpr size_t kPickListRecords = 10000;

// The indexed answer sets whose response files exist, in the order the pick
// list shows them, or of those only the ones `names` gives (letters compared
// without regard to case), in the order given. A set whose file is there but
// cannot be read is among them, so that reading it says why; the records
// that name no file of this directory are passed over, and when every set is
// asked for `passedOver` gets a line for each. False with the reason when
// the index cannot be read or a name has no entry.
bool SelectAnswerSets(const std::vector<std::string>& names,
                      std::vector<responses::IndexEntry>& sets,
                      std::vector<std::string>& passedOver, std::string& error);

}  // namespace session
