// The files the output options (--export, --printer, --dump, --record) are
// asked to write. The user names them, so a slip of the keyboard, or a name
// another clerk planted, must not turn one of the program's own files or an
// answer set (which only Save writes) into a CSV, a print job, a snapshot or
// a recording.
#pragma once

#include <string>

namespace session {

// Why `name` may not be written as output, "" when it may: it is the prompt,
// form or control file or the response index gSession names (DeriveFileNames
// has run); one of the hidden files beside the index (its lock, journals and
// temporaries); or an answer set the index lists. A name that stands for one
// of them without regard to case, or another name (a link) of the same file,
// counts as the file.
std::string OutputFileProblem(const std::string& name);
// Why `name` may not be written over when it is the index, the prompt file,
// the form file or its control file of this session ("it is the prompt
// file"); "" otherwise. Save and the output options both ask it.
std::string ProgramFileProblem(const std::string& name);

}  // namespace session
