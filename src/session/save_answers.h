// Saving the current answers under a name: what the terminal's Save, the
// batch import and the browser's save all do once the name and the title
// are settled.
#pragma once

#include <string>

namespace session {

// Why a name may not hold responses, as Save tells it ("" when it may): it
// names a file elsewhere, one of this prompt file's own files, or a file
// that a save must not replace. The batch import holds its names to it too.
std::string SaveNameProblem(const char* name);

// Save's work once the name (SaveNameProblem) and gSession.responseTitle are
// settled: the response file, then its entry in the index under the index's
// lock. "" when saved, else what failed, in Save's words.
std::string SaveUnderLock(const char* name);

// At start, before the index is read: an import that was stopped on the way
// is completed or taken back (Save and the import do the same under their
// lock).
void FinishInterruptedImportAtStart();

}  // namespace session
