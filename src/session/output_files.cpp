// The files output options may not write (see output_files.h).
#include "session/output_files.h"

#include <vector>

#include "forms/control_file.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "responses/response_index.h"
#include "session/session_state.h"

namespace session {
namespace {

std::string DirectoryOf(const std::string& name) {
  std::string dir, base;
  platform::SplitPath(name, dir, base);
  return dir.empty() ? "." : dir;
}

std::string BaseOf(const std::string& name) {
  std::string dir, base;
  platform::SplitPath(name, dir, base);
  return base;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         platform::EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The answer set of the index that `name` is, "" for none.
std::string AnswerSetOf(const std::string& name) {
  responses::LoadIndex(gSession.indexFileName, nullptr, responses::IndexLoad::AsStored);
  std::vector<std::string> sets;
  for (const responses::IndexEntry& e : responses::gIndex.entries) sets.push_back(e.fileName);
  responses::ReleaseIndex();
  // Response files are files of the current directory.
  const bool here = platform::DosSameFile(DirectoryOf(name), ".");
  const std::string base = BaseOf(name);
  for (const std::string& set : sets) {
    if (here && platform::EqualsNoCase(base, set)) return set;
  }
  if (!platform::DosNameExists(name)) return "";
  // Another name of an answer set's file: each looked for once, in one scan.
  std::vector<bool> present;
  const std::vector<std::string> files = platform::ResolveDosNames(sets, &present);
  for (size_t i = 0; i < files.size(); ++i) {
    if (present[i] && platform::DosSameFile(name, files[i])) return sets[i];
  }
  return "";
}

}  // namespace

std::string ProgramFileProblem(const std::string& name) {
  const struct {
    std::string file;
    const char* what;
  } own[] = {
      {gSession.indexFileName, "it is the response index"},
      {gSession.promptFileName, "it is the prompt file"},
      {gSession.formFileName, "it is the form file"},
      {gSession.formFileName.empty() ? "" : forms::ControlFileName(gSession.formFileName),
       "it is the control file"},
  };
  for (const auto& o : own) {
    if (!o.file.empty() && platform::DosSameFile(name, o.file)) return o.what;
  }
  return "";
}

std::string OutputFileProblem(const std::string& name) {
  if (std::string what = ProgramFileProblem(name); !what.empty()) return what;
  // The lock, the journals and the temporaries of the index are all named
  // ".INDEX." and more, beside it.
  const std::string index = platform::ResolveDosName(gSession.indexFileName);
  if (StartsWithNoCase(BaseOf(name), "." + BaseOf(index) + ".") &&
      platform::DosSameFile(DirectoryOf(name), DirectoryOf(index))) {
    return "it is one of the program's own files beside " + gSession.indexFileName;
  }
  const std::string set = AnswerSetOf(name);
  if (!set.empty()) return "it is the answer set " + set + " of " + gSession.indexFileName;
  return "";
}

}  // namespace session
