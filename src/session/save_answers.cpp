// Saving the current answers: the rules a name for them keeps, and the write
// of the response file and its index entry under the index's lock.
#include "session/save_answers.h"

#include <string>

#include "platform/pc.h"
#include "responses/import_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/output_files.h"
#include "session/response_fields.h"
#include "session/session_state.h"

namespace session {

using responses::gIndex;

namespace {

std::string Cannot(const char* what, const std::string& name, const std::string& reason) {
  return std::string("Unable to ") + what + " " + name + ": " + reason;
}

}  // namespace

std::string SaveNameProblem(const char* name) {
  if (!responses::IsResponseFileName(name))
    return Cannot("write", name, "not a name of a file in this directory");
  if (const std::string what = ProgramFileProblem(name); !what.empty())
    return Cannot("write", name, what);
  const std::string why = platform::DosCannotReplace(name);
  return why.empty() ? "" : Cannot("write", name, why);
}

// Writes the response file and then its entry in the index, under the
// index's lock, and says what failed. The index is read again under the
// lock, so that whatever another instance saved meanwhile stays in it, and
// only this one entry changes. The response file goes first: a save killed
// between the two leaves a file the index does not list yet, never an entry
// whose file holds other answers. When the index cannot be written, the
// response file is put back as it was.
//
// Whether each indexed file is still there is looked at before the lock is
// taken, so that the lock is held only for the index itself.
std::string SaveUnderLock(const char* name) {
  const std::string& indexName = gSession.indexFileName;
  std::string reason;
  const responses::IndexSeen seen = responses::LoadIndexToChange(indexName, &reason);
  platform::DosLock lock;
  if (!responses::LockIndex(indexName, lock, reason)) {
    responses::ReleaseIndex();
    return Cannot("lock", indexName, reason);
  }
  // Left by a run that was killed in the middle of an import, then of a save.
  std::string note;
  responses::FinishInterruptedImport(indexName, note);
  const size_t slash = indexName.rfind('/');
  platform::DosRemoveStaleTemporaries(slash == std::string::npos ? ""
                                                                 : indexName.substr(0, slash + 1));
  if (slash != std::string::npos) platform::DosRemoveStaleTemporaries("");

  responses::LoadIndexUnderLock(indexName, seen, &reason);
  if (gIndex.incomplete) {
    // Writing it back would lose the records that were not read.
    responses::ReleaseIndex();
    return Cannot("read", indexName, reason);
  }
  const responses::FileBefore before = responses::KeepFileBefore(name);
  if (!WriteResponseFile(name, gSession.responseTitle, reason)) {
    responses::ReleaseIndex();
    return Cannot("write", name, reason);
  }
  if (responses::AddIndexEntry(name, gSession.responseTitle) != 0) {
    reason = "couldn't allocate an index entry";
  } else if (responses::WriteIndex(indexName, reason) == 0) {
    responses::ReleaseIndex();
    return "";
  }
  responses::ReleaseIndex();
  std::string problem = Cannot("write", indexName, reason);
  if (!responses::PutFileBack(name, before)) problem += "; " + std::string(name) + " was saved";
  return problem;
}

void FinishInterruptedImportAtStart() {
  const std::string& indexName = gSession.indexFileName;
  if (!platform::DosStamp(responses::ImportRecordName(indexName)).exists) return;
  platform::DosLock lock;
  std::string reason;
  // Held by the next Save or import otherwise, which finish it as well.
  if (!responses::LockIndex(indexName, lock, reason)) return;
  std::string note;
  responses::FinishInterruptedImport(indexName, note);
}

}  // namespace session
