// The import's record and what is done from it (see import_record.h).
//
// The record is a DOS text file: a first line "vorn import", the index's
// stamp ("index 0" when there was none, else "index DEVICE INODE SIZE
// SECONDS NANOSECONDS"), then four lines per file ("file INODE MODE", the
// temporary name, the target, the kept name or an empty line), and "end".
// A record is acted on only as far as it stays within what an import of
// this program makes: targets that are response files, temporary and kept
// names beside them in the form the atomic writer gives them, and no file
// removed that is not the record's owner's.
#include "responses/import_record.h"

#include <cstdio>
#include <cstring>

#include "platform/file_names.h"
#include "responses/response_file.h"

namespace responses {

namespace {

constexpr const char* kFirstLine = "vorn import";
constexpr const char* kKeptSuffix = ".old";
constexpr const char* kTempMarker = ".vorn-";
constexpr size_t kTempRandom = 6;
constexpr size_t kMostLine = 4096;

bool SameIndex(const platform::DosFileStamp& a, const platform::DosFileStamp& b) {
  if (!a.exists || !b.exists) return a.exists == b.exists;
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

std::string Remove(const std::string& path) {
  return platform::DosDeleteFile(path).message();
}

// Whether the names of one file are those an import of this program gives:
// the target a response file, the temporary file ".TARGET.vorn-XXXXXX" in
// its directory, the kept name that with ".old".
bool FileOfAnImport(const ImportedFile& f) {
  std::string dir, base, tempDir, tempBase;
  platform::SplitPath(f.written.target, dir, base);
  platform::SplitPath(f.written.temp, tempDir, tempBase);
  if (!IsResponseFileName(base.c_str()) || tempDir != dir) return false;
  const std::string prefix = "." + base + kTempMarker;
  if (tempBase.size() != prefix.size() + kTempRandom || tempBase.compare(0, prefix.size(), prefix))
    return false;
  return f.kept.empty() || f.kept == f.written.temp + kKeptSuffix;
}

// Whether the target holds the bytes the import wrote.
bool InPlace(const ImportedFile& f, unsigned owner) {
  const platform::DosFileStamp target = platform::DosStamp(f.written.target);
  return target.regular && target.inode == f.written.inode && target.owner == owner;
}

void TakeBackFile(const ImportedFile& f, unsigned owner) {
  if (InPlace(f, owner)) {
    if (f.kept.empty()) {
      Remove(f.written.target);
    } else if (platform::DosStamp(f.kept).regular) {
      // Put back when it can be; when not, the old answers keep their second
      // name, and nothing is lost.
      (void)platform::DosRenameFile(f.kept, f.written.target);
    }
    // Kept but gone: the new bytes are all there is, and they stay.
    return;
  }
  const platform::DosFileStamp temp = platform::DosStamp(f.written.temp);
  if (temp.regular && temp.inode == f.written.inode && temp.owner == owner) {
    Remove(f.written.temp);
  }
  if (!f.kept.empty()) {
    // A second name of the file that was never replaced.
    const platform::DosFileStamp kept = platform::DosStamp(f.kept);
    const platform::DosFileStamp target = platform::DosStamp(f.written.target);
    if (kept.regular && target.regular && kept.device == target.device &&
        kept.inode == target.inode) {
      Remove(f.kept);
    }
  }
}

// False when the old bytes kept aside could not be removed: the record
// then stays, for the next start, save or import to clear them.
bool CompleteFile(const ImportedFile& f, unsigned owner) {
  if (!InPlace(f, owner)) return true;
  const bool cleared =
      f.kept.empty() || !platform::DosStamp(f.kept).regular || Remove(f.kept).empty();
  // A stop between the rename and the permissions leaves them private.
  const platform::DosFileStamp target = platform::DosStamp(f.written.target);
  // Left private when it cannot be changed: the answers are all there.
  if (target.mode != f.written.mode) (void)platform::DosSetMode(f.written.target, f.written.mode);
  return cleared;
}

bool SafeInRecord(const std::string& text) {
  return text.size() < kMostLine && text.find_first_of("\r\n\x1a") == std::string::npos;
}

// Reads one line of the record; false at its end, for a line too long, and
// for a last line without its line end.
bool ReadRecordLine(platform::DosFile& file, std::string& line) {
  char buffer[kMostLine];
  bool ended = false;
  const size_t got = file.ReadLinePiece(buffer, sizeof buffer, ended);
  line.assign(buffer, got);
  return ended;
}

bool ReadStamp(const std::string& line, platform::DosFileStamp& stamp) {
  stamp = {};
  if (line == "index 0") return true;
  unsigned long long device = 0, inode = 0, size = 0;
  long long seconds = 0, nanoseconds = 0;
  int end = 0;
  if (std::sscanf(line.c_str(), "index 1 %llu %llu %llu %lld %lld%n", &device, &inode, &size,
                  &seconds, &nanoseconds, &end) != 5 ||
      static_cast<size_t>(end) != line.size()) {
    return false;
  }
  stamp.exists = true;
  stamp.device = device;
  stamp.inode = inode;
  stamp.size = size;
  stamp.modifiedSeconds = seconds;
  stamp.modifiedNanoseconds = nanoseconds;
  return true;
}

// The record's files, one after another, for `act`; false when the record
// is not one an import wrote (nothing is then done for the file at fault or
// after it).
template <typename Act>
bool ForEachRecordedFile(platform::DosFile& file, Act act) {
  std::string line;
  for (;;) {
    if (!ReadRecordLine(file, line)) return false;
    if (line == "end") return !ReadRecordLine(file, line) && line.empty();
    ImportedFile f;
    unsigned long long inode = 0;
    unsigned mode = 0;
    int end = 0;
    if (std::sscanf(line.c_str(), "file %llu %o%n", &inode, &mode, &end) != 2 ||
        static_cast<size_t>(end) != line.size() || mode > 07777) {
      return false;
    }
    f.written.inode = inode;
    f.written.mode = mode;
    if (!ReadRecordLine(file, f.written.temp) || !ReadRecordLine(file, f.written.target) ||
        !ReadRecordLine(file, f.kept) || !FileOfAnImport(f)) {
      return false;
    }
    act(f);
  }
}

}  // namespace

std::string ImportRecordName(const std::string& indexFileName) {
  std::string dir, base;
  platform::SplitPath(platform::ResolveDosName(indexFileName), dir, base);
  return dir + "." + base + ".import";
}

std::string KeptName(const platform::DosPendingFile& written) {
  return written.temp + kKeptSuffix;
}

bool WriteImportRecord(const std::string& indexFileName, ImportRecord& record, std::string& error) {
  const std::string name = ImportRecordName(indexFileName);
  if (platform::DosStamp(name).exists) {
    error = name + " is in the way";
    return false;
  }
  std::string text = std::string(kFirstLine) + "\n";
  const platform::DosFileStamp& index = record.indexBefore;
  if (!index.exists) {
    text += "index 0\n";
  } else {
    text += "index 1 " + std::to_string(index.device) + " " + std::to_string(index.inode) + " " +
            std::to_string(index.size) + " " + std::to_string(index.modifiedSeconds) + " " +
            std::to_string(index.modifiedNanoseconds) + "\n";
  }
  for (const ImportedFile& f : record.files) {
    if (!SafeInRecord(f.written.temp) || !SafeInRecord(f.written.target) || !FileOfAnImport(f)) {
      error = "cannot name " + f.written.target + " in " + name;
      return false;
    }
    char head[64];
    std::snprintf(head, sizeof head, "file %llu %o\n", f.written.inode, f.written.mode);
    text += head + f.written.temp + "\n" + f.written.target + "\n" + f.kept + "\n";
  }
  text += "end\n";
  // Readable by every clerk, any of whom may have to finish it.
  platform::DosFile file;
  if (!file.OpenWrite(name, platform::DosMode::Text, /*atomic=*/true, 0644) || !file.Write(text)) {
    error = name + ": " + file.Error();
    file.Abandon();
    return false;
  }
  if (!file.Close()) {
    error = name + ": " + file.Error();
    return false;
  }
  record.inode = platform::DosStamp(name).inode;
  return true;
}

bool PutImportInPlace(const ImportRecord& record, std::string& error) {
  for (const ImportedFile& f : record.files) {
    if (!f.kept.empty()) {
      if (platform::Status kept = platform::DosLinkFile(f.written.target, f.kept); !kept) {
        error = "Unable to keep " + f.written.target + " while it is replaced: " + kept.message();
        return false;
      }
    }
    if (platform::Status put = platform::DosCommitPending(f.written); !put) {
      error = "Unable to write " + f.written.target + ": " + put.message();
      return false;
    }
  }
  return true;
}

void CompleteImport(const std::string& indexFileName, const ImportRecord& record) {
  bool cleared = true;
  for (const ImportedFile& f : record.files)
    cleared = CompleteFile(f, platform::DosUser()) && cleared;
  // Another import may have finished this one meanwhile and written its own.
  const std::string name = ImportRecordName(indexFileName);
  if (cleared && platform::DosStamp(name).inode == record.inode) Remove(name);
}

void TakeBackImport(const std::string& indexFileName, const ImportRecord& record) {
  for (auto f = record.files.rbegin(); f != record.files.rend(); ++f) {
    TakeBackFile(*f, platform::DosUser());
  }
  Remove(ImportRecordName(indexFileName));
}

Interrupted FinishInterruptedImport(const std::string& indexFileName, std::string& note) {
  note.clear();
  const std::string name = ImportRecordName(indexFileName);
  const platform::DosFileStamp stamp = platform::DosStamp(name);
  if (!stamp.exists) return Interrupted::None;
  platform::DosFile file;
  std::string line;
  platform::DosFileStamp indexBefore;
  const bool opened = stamp.regular && file.OpenRead(name, platform::DosMode::Text);
  const bool headed = opened && ReadRecordLine(file, line) && line == kFirstLine &&
                      ReadRecordLine(file, line) && ReadStamp(line, indexBefore);
  if (!headed) {
    if (opened || !stamp.regular) Remove(name);
    note = name + " is not the record of an import: " +
           (opened || !stamp.regular ? "removed" : "passed over (" + file.Error() + ")");
    return Interrupted::PassedOver;
  }
  // The index written again since the record was: the import got as far as
  // its index, and only the clearing up is left.
  const bool written =
      !SameIndex(platform::DosStamp(platform::ResolveDosName(indexFileName)), indexBefore);
  const unsigned owner = stamp.owner;
  bool cleared = true;
  const bool whole = ForEachRecordedFile(file, [&](const ImportedFile& f) {
    if (written) {
      cleared = CompleteFile(f, owner) && cleared;
    } else {
      TakeBackFile(f, owner);
    }
  });
  (void)file.Close();  // read to its end: closing it loses nothing
  if (cleared) Remove(name);
  note = std::string("an import that was stopped on the way has been ") +
         (written ? "completed" : "taken back");
  if (!whole) note += " as far as " + name + " could be read";
  return written ? Interrupted::Completed : Interrupted::TakenBack;
}

}  // namespace responses
