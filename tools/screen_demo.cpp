// A small demonstration of the screen layer: four overlapping bordered
// windows with titles in different colour schemes. Tab brings the next window
// to the front, F2 moves or resizes the front window, other printable keys
// are typed into it, Esc ends the demo.
//
//   screen_demo                      in this terminal
//   screen_demo --headless [--mono] [--keys NOTATION]
//                                    on the headless PC; prints the screen
//                                    before the windows are closed
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo_start.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace {

struct DemoWindow {
  int top, left, bottom, right;
  const char* title;
  int scheme;
  const char* lines[4];
};

const DemoWindow kWindows[] = {
    {1,
     2,
     12,
     44,
     "Screen Demo",
     3,
     {"Overlapping windows, each with its own", "buffer, border, title and cursor.", "",
      "Esc ends the demo."}},
    {5,
     30,
     16,
     72,
     "Keys",
     1,
     {"Tab   bring the next window to the front", "F2    move or resize the front window",
      "      (arrows, End switches, Enter ends)", "other keys are typed into the window"}},
    {10,
     8,
     20,
     50,
     "Colours",
     2,
     {"Every window takes six attributes from", "one row of the colour scheme table.", "",
      "On a monochrome adapter all rows match."}},
    {14,
     40,
     22,
     77,
     "Notes",
     7,
     {"Covered parts come back when", "a window comes to the front.", "",
      "Windows stay inside the screen."}},
};

void Usage() {
  platform::StdoutWrite("usage: screen_demo [--headless] [--mono] [--keys NOTATION]\n");
}

}  // namespace

int main(int argc, char** argv) {
  const demo::DemoOptions d =
      demo::ParseDemoOptions(argc, argv, "<Tab><F2><Down><Down><End><Right><Enter>Hello!<Esc>");
  if (!d.ok) {
    Usage();
    return 1;
  }
  const bool headless = d.platform.backend == platform::Backend::Headless;
  if (!demo::StartDemo("screen_demo", d)) return 1;

  screen::InitScreen(0);
  screen::WriteAt(24, 0, " VORN Forms screen demo");
  std::vector<screen::WindowId> ids;
  for (const DemoWindow& d : kWindows) {
    screen::WindowId id = screen::OpenWindowEx(d.top, d.left, d.bottom, d.right, d.title,
                                               screen::kDefaultWindowFlags, 0, 0, d.scheme, ' ');
    if (id < 0) screen::FatalError("Cannot open a demo window");
    for (int r = 0; r < 4; ++r) screen::WindowWriteText(id, r + 1, 1, d.lines[r]);
    screen::SetCursor(6, 1);
    ids.push_back(id);
  }

  size_t front = ids.size() - 1;
  for (;;) {
    screen::KeyCode key = screen::GetKey();
    if (key == screen::KeyEscape) break;
    if (key == screen::kKeyTab) {
      front = (front + 1) % ids.size();
      screen::SelectWindow(ids[front]);
    } else if (key >= 32 && key < 256) {
      screen::PutChar(key, screen::Window(screen::CurrentWindow())->textAttr);
    } else {
      screen::Beep();
    }
  }

  if (headless) {
    std::string shot = platform::Snapshot();
    std::fwrite(shot.data(), 1, shot.size(), stdout);
  }
  screen::ShutdownScreen(1);
  platform::StopPlatform();
  return 0;
}
