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
#include "app/journal.h"
#include "app/response_commands.h"
#include "app/shell_state.h"
#include "app/shell_windows.h"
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
  const std::string previous = gShell.formFileName;
  char name[kAskedNameRoom] = {};
  if (!AskExistingFileName("Enter the name of the Form File to retrieve ", name)) {
    gShell.formFileName = previous;
    return kCommandCancelled;
  }
  gShell.formFileName = name;
  std::string message;
  if (!forms::LoadFormFile(gShell.formFileName, message)) {
    dialogs::ShowErrorNotice(message.c_str());
    gShell.formFileName = previous;
    // A previous form that no longer loads leaves no form at all: the user
    // is told so, as for any form file that fails to load.
    if (!forms::LoadFormFile(gShell.formFileName, message)) {
      dialogs::ShowErrorNotice(message.c_str());
    }
    std::snprintf(gShell.formTitle, sizeof gShell.formTitle, "%s", forms::gForms.title);
    return kCommandCancelled;
  }
  std::snprintf(gShell.formTitle, sizeof gShell.formTitle, "%s", forms::gForms.title);
  WriteFileLine(1, "Form File ", gShell.formFileName, gShell.formTitle);
  return kCommandDone;
}

uint16_t QuitCommand(menu::MenuRecord*) {
  dialogs::DialogScope dialog;
  if (!dialogs::AskDefaultNo("Exit to DOS? ")) return 0;
  RemoveJournal();
  help::CloseHelpFiles();
  screen::ShutdownScreen(1);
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

void BuildMenuTree() {
  using menu::AddMenuItem;
  using menu::CreateMenu;
  menu::DefineMenuStyle("STDHORIZ", 33, 80, 0x1B, 0x71, 0x13, 0x17, 0);

  menu::MenuRecord* main = CreateMenu(0, 0, "VORN Forms Main Menu", "main menu", "STDHORIZ");
  menu::MenuRecord* files = CreateMenu(0, 0, "Files Menu", "files menu", "STDHORIZ");
  menu::MenuRecord* responseFiles = CreateMenu(0, 0, "Response Files Menu", "rf menu", "STDHORIZ");
  menu::MenuRecord* print = CreateMenu(0, 0, "VORN Forms Print Menu", "print menu", "STDHORIZ");
  menu::MenuRecord* printer =
      CreateMenu(0, 0, "VORN Forms Printer Menu", "printer menu", "STDHORIZ");
  menu::MenuRecord* screenDisplay =
      CreateMenu(0, 0, "VORN Forms Screen Display Menu", "screen menu", "STDHORIZ");
  menu::MenuRecord* options =
      CreateMenu(0, 0, "VORN Forms Options  Menu", "options menu", "STDHORIZ");

  AddMenuItem(main, "Files", nullptr, 0, nullptr, files,
              "Save and retrieve Form, Prompt and Response files", "files menu",
              menu::kItemSubmenu);
  AddMenuItem(main, "Print", nullptr, 0, nullptr, print,
              "Print completed forms on printer or screen", "printer menu", menu::kItemSubmenu);
  AddMenuItem(main, "Options", nullptr, 0, nullptr, options, "Specify options for operation",
              "options menu", menu::kItemSubmenu);
  AddMenuItem(main, "Goto", nullptr, 0, GotoAction, nullptr,
              "Go to a prompt by specifying it's number or name", "goto", menu::kItemCommand);
  AddMenuItem(main, "Clear", nullptr, 0, ClearAction, nullptr, "Erase all current responses",
              "clear", menu::kItemCommand);
  AddMenuItem(main, "Quit", nullptr, 0, QuitCommand, nullptr, "Exit VORN Forms and return to DOS",
              "quit", menu::kItemCommand);

  AddMenuItem(files, "Prompt files ", nullptr, 0, nullptr, nullptr,
              "Retrieve a new Prompt File to work with", "retrieve prompts", menu::kItemSubmenu);
  AddMenuItem(files, "Form files", nullptr, 0, RetrieveFormCommand, nullptr,
              "Retrieve a new Form File for the currrent Prompt File", "retrieve form",
              menu::kItemCommand);
  AddMenuItem(files, "Response files", nullptr, 0, nullptr, responseFiles,
              "Save or Retrieve answers to prompts for  the current prompt file", "rf menu",
              menu::kItemSubmenu);

  AddMenuItem(responseFiles, "Save", nullptr, 0, SaveAction, nullptr,
              "Save responses to a file on disk", "save responses", menu::kItemCommand);
  AddMenuItem(responseFiles, "Retrieve", nullptr, 0, RetrieveAction, nullptr,
              "Retrieve responses from a file on disk", "retrieve responses", menu::kItemCommand);
  AddMenuItem(responseFiles, "Delete", nullptr, 0, DeleteAction, nullptr,
              "Delete a set of responses from disk", "delete responses", menu::kItemCommand);

  AddMenuItem(print, "Printer", nullptr, 0, nullptr, printer, "Send output to the system printer",
              "printer menu", menu::kItemSubmenu);
  AddMenuItem(print, "Screen", nullptr, 0, nullptr, screenDisplay, "Send output to the screen",
              "screen menu", menu::kItemSubmenu);

  AddMenuItem(printer, "Current responses", nullptr, 0, PrintCurrentForm, nullptr,
              "Print a form containing the current responses", "print one form",
              menu::kItemCommand);
  AddMenuItem(printer, "All  responses", nullptr, 0, PrintAllForms, nullptr,
              "Print  a form for each set of responses on disk", "print all forms",
              menu::kItemCommand);
  AddMenuItem(screenDisplay, "Current responses", nullptr, 0, ShowCurrentForm, nullptr,
              "Display a form containing the current responses", "show one form",
              menu::kItemCommand);
  AddMenuItem(screenDisplay, "All  responses", nullptr, 0, ShowAllForms, nullptr,
              "Display a form for each set of responses on disk", "show all forms",
              menu::kItemCommand);

  gTree.mainMenu = main;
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
