// File-name rules: the extensions the program adds or replaces, and the
// existing file a DOS name stands for. A "/" separates directories on this
// system, so the "." that starts an extension is looked for only in the last
// component: a directory such as "../forms" or "~/my.forms" must not be taken
// for the start of an extension. A backslash is an ordinary character.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Appends `extension` when the name's last component (after its last "/")
// holds no "."; otherwise the name is left as it is.
std::string AddDefaultExtension(const std::string& name, const char* extension);
// Replaces everything from the first "." of the name's last component on by
// `extension`; a last component without "." gets the extension appended.
std::string ReplaceExtension(const std::string& name, const char* extension);

// Splits a name at its last "/": `dir` keeps the "/" (empty when there is
// none), `base` is the rest.
void SplitPath(const std::string& name, std::string& dir, std::string& base);

// DOS file names are case-insensitive and files brought from a PC are often
// named in capitals: the existing file for `name` is the exact name if it
// exists, else the one entry in that directory whose name equals it without
// regard to case. When there is none (or more than one), `name` as given.
std::string ResolveDosName(const std::string& name);
// ResolveDosName of each of `names`, in their order, with one scan of a
// directory for all the names looked for in it. With `present`, also
// whether each name stands for an entry of its directory (as given, or the
// one entry that equals it without regard to case).
std::vector<std::string> ResolveDosNames(const std::vector<std::string>& names,
                                         std::vector<bool>* present = nullptr);

// The names a directory holds ("" is the current one), "." and ".." among
// them: one read of it, counted in DosDirectoryScans, or the one a live
// DosLookupScope made of it. False, with `names` empty, when it cannot be
// read.
bool DosListDirectory(const std::string& dir, std::vector<std::string>& names);
// How many times this process has read a directory through the file layer.
size_t DosDirectoryScans();

// While a DosLookupScope lives (scopes may nest), a directory is read at
// most once: a name not there as given is looked for among the names its
// directory held at the first read, and DosListDirectory answers from it.
// A name found that way is looked at again before it is given, so a file
// gone since is not; one made since in letters of another case is not seen,
// which is why a scope covers one start or one command, never a session.
class DosLookupScope {
 public:
  DosLookupScope();
  ~DosLookupScope();
  DosLookupScope(const DosLookupScope&) = delete;
  DosLookupScope& operator=(const DosLookupScope&) = delete;
};

// For a command that looks up many names of one directory, most of them not
// there yet (the import): while a DosNameSnapshot lives, a name not there as
// given is looked for among the names `dir` held when the snapshot was
// made, instead of in a new scan of it. A name made since in letters of
// another case is not seen; the command looks again where that matters.
class DosNameSnapshot {
 public:
  explicit DosNameSnapshot(const std::string& dir);
  ~DosNameSnapshot();
  DosNameSnapshot(const DosNameSnapshot&) = delete;
  DosNameSnapshot& operator=(const DosNameSnapshot&) = delete;
};

}  // namespace platform
