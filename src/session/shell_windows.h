// The three fixed windows of the screen (status, mode, main) and the file
// lines of the status window.
#pragma once

#include <string>

namespace session {

// The main window's title.
extern const char kBanner[];

// Opens the status, mode and main windows (in that order, so they take the
// colour schemes 1, 2 and 3), makes the status window the message window
// with the message at row 2, column 3, and selects the main window. A window
// that cannot be opened is fatal.
void OpenShellWindows();

// Writes the prompt-file line (row 0) and the form-file line (row 1) of the
// status window.
void ShowFileStatus();

// Writes "<label><name>  <title>" over row `row` of the status window (the
// whole row is replaced). A name too long for the line is shown by its end.
// The Form files command uses it with the label "Form File ".
void WriteFileLine(int row, const char* label, const std::string& name, const char* title);

}  // namespace session
