// The answer sets a command of the command line or the browser works on.
#include "session/answer_sets.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "session/session_state.h"

namespace session {

// Loads the index, merges its readable and unreadable sets into one list sorted by file name, and
// returns either that whole list or the entries matching the given names. The shared gIndex is
// only a source here: its entries are moved out, the rest is read, and it is released before any
// result is decided. If loading fails, `sets` is left as it was.
bool SelectAnswerSets(const std::vector<std::string>& names,
                      std::vector<responses::IndexEntry>& sets,
                      std::vector<std::string>& passedOver, std::string& error) {
  std::string reason;
  responses::LoadIndex(gSession.indexFileName, &reason);
  // Taken from the index, not copied: for an index of 100,000 sets that is
  // 7.7 MB.
  std::vector<responses::IndexEntry> entries = std::move(responses::gIndex.entries);
  const std::vector<responses::IndexEntry>& unreadable = responses::gIndex.unlisted;
  entries.insert(entries.end(), unreadable.begin(), unreadable.end());
  // The order is by byte value, so capitals sort before small letters, although the lookup by name
  // below ignores case.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const responses::IndexEntry& a, const responses::IndexEntry& b) {
                     return std::strcmp(a.fileName, b.fileName) < 0;
                   });
  passedOver.clear();
  if (names.empty()) {
    for (const std::string& name : responses::gIndex.refused) {
      passedOver.push_back(gSession.indexFileName + " lists " + name +
                           ", which is not a file of this directory: it is left out");
    }
    // The refused list may hold fewer names than were counted: with 25 counted and 20 kept, one
    // last line reports 5 more.
    const size_t more = responses::gIndex.refusedCount - responses::gIndex.refused.size();
    if (more > 0) {
      passedOver.push_back(gSession.indexFileName + " lists " + std::to_string(more) +
                           " more names of files elsewhere: they are left out");
    }
  }
  // Comes after the last use of `unreadable`, which refers into the index, and before the test of
  // `reason`, so that a failed load is released too.
  responses::ReleaseIndex();
  if (!reason.empty()) {
    error = "cannot read " + gSession.indexFileName + ": " + reason;
    return false;
  }
  if (names.empty()) {
    sets = std::move(entries);
    return true;
  }
  sets.clear();
  std::string missing;
  for (const std::string& name : names) {
    auto same = [&name](const responses::IndexEntry& e) {
      return strcasecmp(e.fileName, name.c_str()) == 0;
    };
    // Takes the first match in sorted order; a name given twice adds its entry twice.
    auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it == entries.end()) {
      missing += (missing.empty() ? "" : ", ") + name;
    } else {
      sets.push_back(*it);
    }
  }
  // The loop runs to the end first, so the error lists every missing name; `sets` then already
  // holds those that were found.
  if (!missing.empty()) {
    error = "no answer set of " + gSession.indexFileName + " is named " + missing;
    return false;
  }
  return true;
}

}  // namespace session
