// The one rule of which kinds of file each use of a file takes. Every opener
// of the file layer names its use and reads the rule from this table, so
// that what a prompt file, an answer set, the printer or the journal may be
// is written once, here, and not again where a file is opened.
#pragma once

#include <string>

struct stat;

namespace platform {

enum class FileUse {
  Read,     // a file the program reads: prompt, form, control and help files,
            // answer sets, the index, a file to import
  Rewrite,  // an answer set, the index, an export: replaced whole by an atomic write
  Input,    // a key script, read to its end from whatever gives it
  Printer,  // the printer destination, raw (appended to) or PDF (a file of its own)
  Record,   // the --record file
  Dump,     // the --dump file
  Private,  // the journal and the files it keeps beside it
  Lock,     // a lock file
};

// What is done with a symbolic link under the name.
enum class LinkRule {
  Followed,      // the file it names is the one used
  FollowedOurs,  // followed when this user or the system made it, else refused
  Refused,       // never followed
};

struct FileKinds {
  bool regular = false;
  bool fifo = false;
  bool characterDevice = false;
  bool blockDevice = false;
  LinkRule links = LinkRule::Followed;
  bool oursOnly = false;       // only a file this user owns
  bool keepsExisting = false;  // an existing regular file is never used: only one made now
};

// The row of `use`.
const FileKinds& KindsFor(FileUse use);

// What is under `name`, judged by the rule of `use`: empty when the use may
// open it, and when nothing is there (for the opener to make, or to fail
// on); else why not, as a message says it ("Is a block device", "Is a
// symbolic link another user made"). `path` gets the name to
// open: `name` itself, or for a followed link the file it names (relative
// to the link's directory), read from the very link that was judged.
std::string FileUseProblem(FileUse use, const std::string& name, std::string* path = nullptr);

// Makes sure an output file named on the command line can be written for
// `use` before anything runs: what is there is judged by the rule, and a
// missing file is made, empty, so that a later open cannot fail for want of
// permission. False with the reason ("File exists" for a file the use keeps).
bool DosPrepareOutput(FileUse use, const std::string& name, std::string& error);

namespace detail {
// For the openers of this folder: why the file `st` describes (opened, or
// under a name) is not one `use` takes; empty when it is.
std::string KindProblem(FileUse use, const struct stat& st);
}  // namespace detail

}  // namespace platform
