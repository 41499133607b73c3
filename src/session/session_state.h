// The session state: the file names and titles the program works with, the
// three fixed windows the answer set is laid out in, and its fields. One
// instance, gSession, lives for the whole run; the commands read and change
// it, whichever front-end asks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/get_field.h"

namespace session {

// Room of the text buffers, terminating zero included.
constexpr int kFileNameRoom = 45;  // the room a DOS name had; see below
constexpr int kTitleRoom = 81;     // 80 characters

// A window handle of the window table (1-50; 0 or -1 when none).
using SessionWindowId = int16_t;

struct SessionState {
  // File names are held whole: paths on this system are often longer than
  // the 44 characters a DOS name had, and cutting one would open the wrong
  // file. Wherever a name is shown it is cut to what fits on its line.
  std::string promptFileName;  // first argument, ".pro" added when it has no extension
  char promptTitle[kTitleRoom] = {};
  std::string indexFileName;  // first argument with the extension replaced by ".ndx"
  std::string formFileName;   // the form file in use (changed by the Form files command)
  char formTitle[kTitleRoom] = {};
  char responseTitle[kTitleRoom] = {};  // title of the current set of answers

  SessionWindowId statusWindow = 0;
  SessionWindowId modeWindow = 0;
  SessionWindowId mainWindow = 0;

  // The data-entry field of each line of the screen order (a prompt's
  // screenLine), as LayoutDataEntryScreen made them.
  std::vector<entry::GetField*> screenFields;
};

extern SessionState gSession;

// Puts gSession back to its state at program start (for tests).
void ResetSessionState();

}  // namespace session
