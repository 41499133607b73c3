// Moving a set of answers between a response file and the data-entry fields
// of the current GetList: one line per field, in creation order (the screen
// order of the prompts), each as its edit buffer shows it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace session {

// Writes `title` and every field's edit buffer to the file `name`, replacing
// it as a whole. False with the reason in `error` when it could not be
// written; the old file is then left as it was.
bool WriteResponseFile(const std::string& name, const char* title, std::string& error);

// Reads the file into the fields: toScreen, into each field's edit buffer,
// redrawn; otherwise into each field's variable (the prompt's textValue),
// nothing drawn. Each line is cut or padded to the field's picture length.
// Fields without a line keep their text; extra lines are not read. The title
// line goes to gSession.responseTitle.
//
// False when nothing was read. A file that is empty or whose title line has
// no line end is passed over quietly (`message` empty); one that cannot be
// opened puts a text naming it and the reason into `message`.
bool ReadResponseFile(const std::string& name, bool toScreen, std::string* message = nullptr);

// The current edit buffers, one line per field, as WriteResponseFile writes
// them.
std::vector<std::string> FieldLines();
// Puts lines[first...] into the fields as ReadResponseFile does.
void PutLinesInFields(const std::vector<std::string>& lines, size_t first, bool toScreen);
// The number of fields of the current GetList.
size_t FieldCount();

}  // namespace session
