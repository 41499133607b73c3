// Many response files put in place as one change, for the batch import:
// each file is first written whole under a private temporary name, with no
// lock held; then, under the index's lock, a small record names them all,
// they are renamed into place (a file one replaces is kept under a second
// name meanwhile), the index is written, and the record is removed. The
// lock is held only for the renames and the index.
//
// An import that stops on the way (killed, out of memory, a power cut)
// leaves its record behind, and whoever takes the lock next finishes it
// from the record: completed when the index was written, taken back when it
// was not. Either way the directory ends as before the import or as after
// it, never half way.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"

namespace responses {

struct ImportedFile {
  platform::DosPendingFile written;  // the new bytes, under their temporary name
  std::string kept;  // the second name of the file it replaces; "" when it replaces none
};

struct ImportRecord {
  platform::DosFileStamp indexBefore;  // the index as it was before the import
  std::vector<ImportedFile> files;
  unsigned long long inode = 0;  // the record's file, once written
};

// The hidden file ".NAME.ndx.import" beside the index.
std::string ImportRecordName(const std::string& indexFileName);

// The name under which `written`'s target is kept while it is replaced.
std::string KeptName(const platform::DosPendingFile& written);

// With the index's lock held, in this order: the record written; every
// file put in place; the index written (by the caller). Then, the lock
// given back (the import is whole once its index is written; what is left
// is clearing up, which whoever finds the record first may do as well), the
// import completed. When a step fails, TakeBackImport, with the lock held,
// puts everything back. Each false comes with the reason.
[[nodiscard]] bool WriteImportRecord(const std::string& indexFileName, ImportRecord& record,
                                     std::string& error);
[[nodiscard]] bool PutImportInPlace(const ImportRecord& record, std::string& error);
void CompleteImport(const std::string& indexFileName, const ImportRecord& record);
void TakeBackImport(const std::string& indexFileName, const ImportRecord& record);

// With the index's lock held, before anything else changes: finishes an
// import that stopped on the way, from its record. A record that is not one
// (a link, a file not of this program's making) is removed without being
// acted on. `note` says what was done.
enum class Interrupted { None, Completed, TakenBack, PassedOver };
Interrupted FinishInterruptedImport(const std::string& indexFileName, std::string& note);

}  // namespace responses
