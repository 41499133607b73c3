// The fixed windows and the status lines.
#include "session/shell_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "prompts/prompt_record.h"
#include "screen/fatal_error.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/file_names.h"
#include "session/session_state.h"

namespace session {

const char kBanner[] = "VORN Forms - press / for the menu, F1 for help";

namespace {

constexpr uint16_t kMainFlags = screen::WIN_BORDER | screen::WIN_VISIBLE | screen::WIN_CURSOR;
constexpr uint16_t kStatusFlags = screen::WIN_BORDER | screen::WIN_VISIBLE;
constexpr uint16_t kModeFlags = screen::WIN_VISIBLE;
constexpr int kStatusColumns = 78;  // interior of the bordered 80-column window
// However long its title, a line keeps this much room for the file's name.
constexpr size_t kLeastNameRoom = 20;

}  // namespace

void OpenShellWindows() {
  gSession.statusWindow = screen::OpenWindow(19, 0, 23, 79, "Status Window", kStatusFlags, 0, 0);
  if (gSession.statusWindow == -1) screen::FatalError("Unable to open status window");
  gSession.modeWindow = screen::OpenWindow(24, 0, 24, 79, nullptr, kModeFlags, 0, 0);
  if (gSession.modeWindow == -1) screen::FatalError("Unable to open mode window");
  // One buffer row per prompt: the window keeps the current field's row in
  // view when there are more prompts than rows.
  gSession.mainWindow =
      screen::OpenWindow(0, 0, 18, 79, kBanner, kMainFlags, prompts::gPrompts.promptsOnScreen, 0);
  if (gSession.mainWindow == -1) screen::FatalError("Unable to open main window");
  screen::SetMessageWindow(gSession.statusWindow);
  screen::SetMessagePosition(2, 3);
  screen::SelectWindow(gSession.mainWindow);
}

void WriteFileLine(int row, const char* label, const std::string& name, const char* title) {
  size_t fixed = std::strlen(label) + 2 + std::strlen(title);
  size_t room = fixed < kStatusColumns ? kStatusColumns - fixed : 0;
  std::string shown = ShownName(name, std::max(room, kLeastNameRoom));
  std::string line = std::string(label) + shown + "  " + title;
  // Blanks to the end of the row replace whatever a longer line left.
  line.resize(kStatusColumns, ' ');
  screen::WindowWriteText(gSession.statusWindow, row, 0, line.c_str());
}

void ShowFileStatus() {
  WriteFileLine(0, "Prompt File: ", gSession.promptFileName, gSession.promptTitle);
  WriteFileLine(1, "Form File: ", gSession.formFileName, gSession.formTitle);
}

}  // namespace session
