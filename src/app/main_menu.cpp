// The menu tree of the slash key: seven horizontal bars in the "STDHORIZ"
// style, built once at start-up; the two menu hooks that put the cursor on
// the current item and adapt the keys (first letters choose, Up leaves,
// Down chooses, Alt-X closes the whole tree); and the commands that live
// here: Form files, Quit, and the help key's command.
#include "app/main_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ask_file_name.h"
#include "app/command_result.h"
#include "app/form_commands.h"
#include "app/goto_command.h"
#include "app/response_commands.h"
#include "app/shell_state.h"
#include "dialogs/dialogs.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "help/help_index.h"
#include "help/help_viewer.h"
#include "menu/menu.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/journal.h"
#include "session/session_state.h"
#include "session/shell_windows.h"
#include "session/start_up.h"

namespace app {

namespace {

struct MenuTreeState {
  menu::MenuRecord* mainMenu = nullptr;
  uint16_t cascade = 0;  // carries Alt-X from a submenu up through its parents
};
MenuTreeState gTree;

// Menu actions take the running menu; the commands of other parts do not.
uint16_t GotoAction(menu::MenuRecord*) {
  return static_cast<uint16_t>(GotoCommand());
}
uint16_t ClearAction(menu::MenuRecord*) {
  return ClearResponsesCommand();
}
uint16_t SaveAction(menu::MenuRecord*) {
  return SaveResponsesCommand();
}
uint16_t RetrieveAction(menu::MenuRecord*) {
  return RetrieveResponsesCommand();
}
uint16_t DeleteAction(menu::MenuRecord*) {
  return DeleteResponsesCommand();
}

}  // namespace

uint16_t MenuCursorHook(menu::MenuRecord* m) {
  if (m->currentItem != nullptr) {
    uint16_t position = m->currentItem->position;
    screen::SetCursor(position / 256, position % 256);
  }
  return 0;
}

uint16_t MenuKeyFilter(menu::MenuRecord* m) {
  screen::KeyCode key = m->key;
  if (key == screen::kKeyAltX) {
    if (m->parent != nullptr) gTree.cascade = 1;
    screen::PushKey(screen::KeyEscape);
    return 1;
  }
  if (gTree.cascade) {
    if (m->parent != nullptr) {
      screen::PushKey(screen::KeyEscape);
    } else {
      gTree.cascade = 0;
    }
    return 0;
  }
  if (key < 128 && ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))) {
    menu::HighlightItem(m, false);
    if (menu::FindItemByKey(m)) screen::PushKey(screen::kKeyEnter);
    menu::HighlightItem(m, true);
    return 1;
  }
  switch (key) {
    case screen::kKeyUp:
      m->key = screen::KeyEscape;
      break;
    case screen::kKeyDown:
      m->key = screen::kKeyEnter;
      break;
    case screen::kKeyTab:
    case screen::kKeyCtrlRight:
      m->key = screen::kKeyRight;
      break;
    case screen::kKeyShiftTab:
    case screen::kKeyCtrlLeft:
      m->key = screen::kKeyLeft;
      break;
    default:
      break;
  }
  return 0;
}

uint16_t RetrieveFormCommand(menu::MenuRecord*) {
  const std::string previous = session::gSession.formFileName;
  char name[kAskedNameRoom] = {};
  if (!AskExistingFileName("Enter the name of the Form File to retrieve ", name)) {
    session::gSession.formFileName = previous;
    return kCommandCancelled;
  }
  session::gSession.formFileName = name;
  std::string message;
  if (!forms::LoadFormFile(session::gSession.formFileName, message)) {
    dialogs::ShowErrorNotice(message.c_str());
    session::gSession.formFileName = previous;
    // A previous form that no longer loads leaves no form at all: the user
    // is told so, as for any form file that fails to load.
    if (!forms::LoadFormFile(session::gSession.formFileName, message)) {
      dialogs::ShowErrorNotice(message.c_str());
    }
    std::snprintf(session::gSession.formTitle, sizeof session::gSession.formTitle, "%s",
                  forms::gForms.title);
    return kCommandCancelled;
  }
  std::snprintf(session::gSession.formTitle, sizeof session::gSession.formTitle, "%s",
                forms::gForms.title);
  session::WriteFileLine(1, "Form File ", session::gSession.formFileName,
                         session::gSession.formTitle);
  return kCommandDone;
}

uint16_t QuitCommand(menu::MenuRecord*) {
  dialogs::DialogScope dialog;
  if (!dialogs::AskDefaultNo("Exit to DOS? ")) return 0;
  session::RemoveJournal();
  help::CloseHelpFiles();
  screen::ShutdownScreen(1);
  // The terminal restored first, so that the shell keeps the lines.
  platform::StopPlatform();
  session::SayWherePrintsWent();
  platform::ProcessExit(0);
}

void HelpCommand() {
  // The lookup upper-cases its topic, so it works on a copy: the topics
  // belong to the menus and fields that set them.
  char topic[help::kNameSize * 2] = {};
  const char* current = screen::HelpTopic();
  std::snprintf(topic, sizeof topic, "%s", current != nullptr ? current : "");
  bool found = help::FindHelpTopic(topic);
  if (!found) {
    std::snprintf(topic, sizeof topic, "%s", gShell.menuMode == 1 ? "menu help" : "general help");
    found = help::FindHelpTopic(topic);
  }
  if (!found) {
    dialogs::DialogScope dialog;
    dialogs::ShowNotice("One of the help files VRNHELP.HLP or VRNHELP.NDX can't be found");
    return;
  }
  screen::WindowId window = screen::OpenSimpleWindow(3, 0, 21, 79, "HELP SCREEN");
  if (window < 0) {
    screen::Beep();
    return;
  }
  help::ShowHelpText(window);
  screen::CloseWindow(window);
}

namespace {

// The menus of the tree, in the order they are made.
enum TreeMenu {
  kMainMenu,
  kFilesMenu,
  kResponseFilesMenu,
  kPrintMenu,
  kPrinterMenu,
  kScreenMenu,
  kOptionsMenu,
  kTreeMenus,
  kNoMenu = -1
};

struct TreeMenuSpec {
  const char* title;
  const char* helpTopic;
};
constexpr TreeMenuSpec kTreeMenuSpecs[kTreeMenus] = {
    {"VORN Forms Main Menu", "main menu"},        {"Files Menu", "files menu"},
    {"Response Files Menu", "rf menu"},           {"VORN Forms Print Menu", "print menu"},
    {"VORN Forms Printer Menu", "printer menu"},  {"VORN Forms Screen Display Menu", "screen menu"},
    {"VORN Forms Options  Menu", "options menu"},
};

// Every item, menu by menu in the order shown. A submenu item names the
// menu it opens; "Prompt files " opens none.
struct TreeItemSpec {
  TreeMenu menu;
  const char* label;
  menu::MenuAction action;
  TreeMenu submenu;
  const char* description;
  const char* helpTopic;
};
const TreeItemSpec kTreeItemSpecs[] = {
    {kMainMenu, "Files", nullptr, kFilesMenu, "Save and retrieve Form, Prompt and Response files",
     "files menu"},
    {kMainMenu, "Print", nullptr, kPrintMenu, "Print completed forms on printer or screen",
     "printer menu"},
    {kMainMenu, "Options", nullptr, kOptionsMenu, "Specify options for operation", "options menu"},
    {kMainMenu, "Goto", GotoAction, kNoMenu, "Go to a prompt by specifying it's number or name",
     "goto"},
    {kMainMenu, "Clear", ClearAction, kNoMenu, "Erase all current responses", "clear"},
    {kMainMenu, "Quit", QuitCommand, kNoMenu, "Exit VORN Forms and return to DOS", "quit"},

    {kFilesMenu, "Prompt files ", nullptr, kNoMenu, "Retrieve a new Prompt File to work with",
     "retrieve prompts"},
    {kFilesMenu, "Form files", RetrieveFormCommand, kNoMenu,
     "Retrieve a new Form File for the currrent Prompt File", "retrieve form"},
    {kFilesMenu, "Response files", nullptr, kResponseFilesMenu,
     "Save or Retrieve answers to prompts for  the current prompt file", "rf menu"},

    {kResponseFilesMenu, "Save", SaveAction, kNoMenu, "Save responses to a file on disk",
     "save responses"},
    {kResponseFilesMenu, "Retrieve", RetrieveAction, kNoMenu,
     "Retrieve responses from a file on disk", "retrieve responses"},
    {kResponseFilesMenu, "Delete", DeleteAction, kNoMenu, "Delete a set of responses from disk",
     "delete responses"},

    {kPrintMenu, "Printer", nullptr, kPrinterMenu, "Send output to the system printer",
     "printer menu"},
    {kPrintMenu, "Screen", nullptr, kScreenMenu, "Send output to the screen", "screen menu"},

    {kPrinterMenu, "Current responses", PrintCurrentForm, kNoMenu,
     "Print a form containing the current responses", "print one form"},
    {kPrinterMenu, "All  responses", PrintAllForms, kNoMenu,
     "Print  a form for each set of responses on disk", "print all forms"},
    {kScreenMenu, "Current responses", ShowCurrentForm, kNoMenu,
     "Display a form containing the current responses", "show one form"},
    {kScreenMenu, "All  responses", ShowAllForms, kNoMenu,
     "Display a form for each set of responses on disk", "show all forms"},
};

}  // namespace

void BuildMenuTree() {
  menu::DefineMenuStyle("STDHORIZ", 33, 80, 0x1B, 0x71, 0x13, 0x17, 0);
  menu::MenuRecord* menus[kTreeMenus] = {};
  for (int m = 0; m < kTreeMenus; ++m) {
    menus[m] =
        menu::CreateMenu(0, 0, kTreeMenuSpecs[m].title, kTreeMenuSpecs[m].helpTopic, "STDHORIZ");
  }
  for (const TreeItemSpec& item : kTreeItemSpecs) {
    // An item with an action is a command; the others are submenu items,
    // "Prompt files " among them though it has no submenu yet.
    const uint16_t flags = item.action != nullptr ? menu::kItemCommand : menu::kItemSubmenu;
    menu::MenuRecord* submenu = item.submenu == kNoMenu ? nullptr : menus[item.submenu];
    menu::AddMenuItem(menus[item.menu], item.label, nullptr, 0, item.action, submenu,
                      item.description, item.helpTopic, flags);
  }

  gTree.mainMenu = menus[kMainMenu];
  gTree.cascade = 0;
  menu::MenuHooks hooks = menu::GetMenuHooks();
  hooks.BeforeKeyHook = MenuCursorHook;
  hooks.AfterKeyHook = MenuKeyFilter;
  menu::SetMenuHooks(hooks);
}

void RunMainMenu() {
  if (gTree.mainMenu == nullptr) {
    screen::Beep();
    return;
  }
  menu::RunMenu(gTree.mainMenu);
}

void InstallHelpHook() {
  screen::SetHelpHook(HelpCommand);
}

void ResetMenuTree() {
  gTree = MenuTreeState{};
}

}  // namespace app
