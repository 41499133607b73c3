// The shell state: the file names and titles the program works with, the
// three fixed windows and the menu-mode flag. One instance, gShell, lives for
// the whole run; the commands read and change it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entry/get_field.h"

namespace app {

// Room of the text buffers, terminating zero included.
constexpr int kFileNameRoom = 45;  // the room a DOS name had; see below
constexpr int kTitleRoom = 81;     // 80 characters

// A window handle of the window table (1-50; 0 or -1 when none).
using ShellWindowId = int16_t;

struct ShellState {
  // File names are held whole: paths on this system are often longer than
  // the 44 characters a DOS name had, and cutting one would open the wrong
  // file. Wherever a name is shown it is cut to what fits on its line.
  std::string promptFileName;  // first argument, ".pro" added when it has no extension
  char promptTitle[kTitleRoom] = {};
  std::string indexFileName;  // first argument with the extension replaced by ".ndx"
  std::string formFileName;   // the form file in use (changed by the Form files command)
  char formTitle[kTitleRoom] = {};
  char responseTitle[kTitleRoom] = {};  // title of the current set of answers

  ShellWindowId statusWindow = 0;
  ShellWindowId modeWindow = 0;
  ShellWindowId mainWindow = 0;

  // 1 while the menu tree is up, 0 during data entry. Starts at 1 so that
  // the first field entered rewrites the mode line.
  uint16_t menuMode = 1;

  // The data-entry field of each line of the screen order (a prompt's
  // screenLine), as LayoutDataEntryScreen made them.
  std::vector<entry::GetField*> screenFields;
};

extern ShellState gShell;

// Puts gShell back to its state at program start (for tests).
void ResetShellState();

}  // namespace app
