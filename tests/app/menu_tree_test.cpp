// The menu tree as built at start-up, the two menu hooks, and the Form files
// command.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_result.h"
#include "app/main_menu.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "menu/menu.h"
#include "screen/keyboard.h"
#include "shell_fixture.h"
#include "support/files.h"

namespace {

using apptest::ShellScreen;

// Checks the menus that app::BuildMenuTree leaves behind, the two hooks that work on them, and the
// command that changes the form file. The hooks are called directly on menu records whose key or
// current item a test has set, so no menu has to be running. What a hook pushes lands in the
// shared key queue, and Pushed empties that queue so that the next check sees only newer keys.
// FormFiles adds a loaded form in a scratch directory and plays typed keys through the command,
// then compares the session, the loaded form and the screen.
class MenuTree : public ShellScreen {
 protected:
  void SetUp() override {
    ShellScreen::SetUp();
    app::BuildMenuTree();
  }

  // The keys waiting in the queue, taken out.
  static std::vector<screen::KeyCode> Pushed() {
    std::vector<screen::KeyCode> keys;
    while (screen::KeyReady()) keys.push_back(screen::GetKey());
    return keys;
  }
};

struct ItemRow {
  const char* label;
  // In this table 4 marks the items that run an action, and 8 the others: those that open a
  // submenu, and "Prompt files ".
  uint16_t flags;
  const char* submenu;  // title of the submenu, or null
  const char* description;
  const char* helpTopic;
};

// The title doubles as the key for FindMenu. Items stand in the order of the record's linked list,
// and an empty list means that the menu must have no first item.
struct MenuRow {
  const char* title;
  const char* helpTopic;
  std::vector<ItemRow> items;
};

// Texts are compared exactly, so the double blanks and the trailing blank in "Prompt files "
// count. A label or title changed in the tree has to be changed here too.
TEST_F(MenuTree, EveryMenuAndItemAsBuilt) {
  const std::vector<MenuRow> tree = {
      {"VORN Forms Main Menu",
       "main menu",
       {
           {"Files", 8, "Files Menu", "Save and retrieve Form, Prompt and Response files",
            "files menu"},
           {"Print", 8, "VORN Forms Print Menu", "Print completed forms on printer or screen",
            "printer menu"},
           {"Options", 8, "VORN Forms Options  Menu", "Specify options for operation",
            "options menu"},
           {"Goto", 4, nullptr, "Go to a prompt by specifying it's number or name", "goto"},
           {"Clear", 4, nullptr, "Erase all current responses", "clear"},
           {"Quit", 4, nullptr, "Exit VORN Forms and return to DOS", "quit"},
       }},
      {"Files Menu",
       "files menu",
       {
           {"Prompt files ", 8, nullptr, "Retrieve a new Prompt File to work with",
            "retrieve prompts"},
           {"Form files", 4, nullptr, "Retrieve a new Form File for the currrent Prompt File",
            "retrieve form"},
           {"Response files", 8, "Response Files Menu",
            "Save or Retrieve answers to prompts for  the current prompt file", "rf menu"},
       }},
      {"Response Files Menu",
       "rf menu",
       {
           {"Save", 4, nullptr, "Save responses to a file on disk", "save responses"},
           {"Retrieve", 4, nullptr, "Retrieve responses from a file on disk", "retrieve responses"},
           {"Delete", 4, nullptr, "Delete a set of responses from disk", "delete responses"},
       }},
      {"VORN Forms Print Menu",
       "print menu",
       {
           {"Printer", 8, "VORN Forms Printer Menu", "Send output to the system printer",
            "printer menu"},
           {"Screen", 8, "VORN Forms Screen Display Menu", "Send output to the screen",
            "screen menu"},
       }},
      {"VORN Forms Printer Menu",
       "printer menu",
       {
           {"Current responses", 4, nullptr, "Print a form containing the current responses",
            "print one form"},
           {"All  responses", 4, nullptr, "Print  a form for each set of responses on disk",
            "print all forms"},
       }},
      {"VORN Forms Screen Display Menu",
       "screen menu",
       {
           {"Current responses", 4, nullptr, "Display a form containing the current responses",
            "show one form"},
           {"All  responses", 4, nullptr, "Display a form for each set of responses on disk",
            "show all forms"},
       }},
      {"VORN Forms Options  Menu", "options menu", {}},
  };
  for (const MenuRow& m : tree) {
    SCOPED_TRACE(m.title);
    menu::MenuRecord* record = menu::FindMenu(m.title);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->helpTopic, m.helpTopic);
    EXPECT_EQ(record->row, 0);
    EXPECT_EQ(record->column, 0);
    EXPECT_EQ(record->flags, 33);
    EXPECT_EQ(record->width, 80);
    EXPECT_EQ(record->normalAttr, 0x1B);
    EXPECT_EQ(record->highlightAttr, 0x71);
    EXPECT_EQ(record->inactiveAttr, 0x13);
    EXPECT_EQ(record->borderAttr, 0x17);
    // The linked list is walked in step with the table. An item too few stops at the null check
    // inside the loop; one too many leaves item non-null after it. For the Options menu the loop
    // does not run, so its firstItem itself must be null.
    const menu::MenuItem* item = record->firstItem;
    for (const ItemRow& row : m.items) {
      SCOPED_TRACE(row.label);
      ASSERT_NE(item, nullptr);
      EXPECT_STREQ(item->label, row.label);
      EXPECT_EQ(item->hotText, nullptr);
      EXPECT_EQ(item->hotKey, 0);
      EXPECT_EQ(item->flags, row.flags);
      EXPECT_STREQ(item->description, row.description);
      EXPECT_STREQ(item->helpTopic, row.helpTopic);
      // An item has a submenu or an action, not both.
      if (row.submenu != nullptr) {
        ASSERT_NE(item->submenu, nullptr);
        EXPECT_STREQ(menu::SubmenuOf(item)->title, row.submenu);
        EXPECT_EQ(item->action, nullptr);
      } else {
        EXPECT_EQ(item->submenu, nullptr);
        // Every command item runs something; "Prompt files " runs nothing.
        EXPECT_EQ(item->action != nullptr, row.flags == 4);
      }
      item = item->next;
    }
    EXPECT_EQ(item, nullptr);
  }
  const menu::MenuHooks& hooks = menu::GetMenuHooks();
  // The other tests call these two functions directly; only this check shows that they are
  // installed as hooks.
  EXPECT_EQ(hooks.BeforeKeyHook, app::MenuCursorHook);
  EXPECT_EQ(hooks.AfterKeyHook, app::MenuKeyFilter);
}

TEST_F(MenuTree, KeyFilterRewritesTheMovingKeys) {
  menu::MenuRecord* files = menu::FindMenu("Files Menu");
  ASSERT_NE(files, nullptr);
  struct Case {
    screen::KeyCode key;
    screen::KeyCode becomes;
  } cases[] = {
      {screen::kKeyUp, screen::kKeyEsc},
      {screen::kKeyDown, screen::kKeyEnter},
      {screen::kKeyTab, screen::kKeyRight},
      {screen::kKeyCtrlRight, screen::kKeyRight},
      {screen::kKeyShiftTab, screen::kKeyLeft},
      {screen::kKeyCtrlLeft, screen::kKeyLeft},
      {screen::kKeyEnter, screen::kKeyEnter},
      {screen::kKeyEsc, screen::kKeyEsc},
      {'1', '1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    files->key = c.key;
    // A result of 0 leaves the key to the menu, which goes on with whatever the filter put in the
    // record: Up arrives as Esc, Down as Enter. Esc pushes nothing here because no Alt-X came
    // before it.
    EXPECT_EQ(app::MenuKeyFilter(files), 0);
    EXPECT_EQ(files->key, c.becomes);
    EXPECT_TRUE(Pushed().empty());
  }
}

// The filter remembers an Alt-X between calls, so the order of the calls matters. Three menus
// deep, three Escs are pushed in all: one by the Alt-X, one as the Response Files Menu closes and
// one as the Files Menu closes.
TEST_F(MenuTree, AltXCascadesFromASubmenuUpToTheMainMenu) {
  menu::MenuRecord* mainMenu = menu::FindMenu("VORN Forms Main Menu");
  menu::MenuRecord* files = menu::FindMenu("Files Menu");
  menu::MenuRecord* rf = menu::FindMenu("Response Files Menu");
  // No menu is opened here, so the parent links the cascade climbs are set by hand.
  files->parent = mainMenu;
  rf->parent = files;

  // Alt-X in the Response Files Menu: an Esc for itself, handled.
  rf->key = screen::kKeyAltX;
  EXPECT_EQ(app::MenuKeyFilter(rf), 1);
  EXPECT_EQ(Pushed(), std::vector<screen::KeyCode>{screen::kKeyEsc});
  // That Esc closes it and pushes one for its parent ...
  rf->key = screen::kKeyEsc;
  EXPECT_EQ(app::MenuKeyFilter(rf), 0);
  EXPECT_EQ(rf->key, screen::kKeyEsc);
  EXPECT_EQ(Pushed(), std::vector<screen::KeyCode>{screen::kKeyEsc});
  files->key = screen::kKeyEsc;
  EXPECT_EQ(app::MenuKeyFilter(files), 0);
  EXPECT_EQ(Pushed(), std::vector<screen::KeyCode>{screen::kKeyEsc});
  // ... and the main menu closes on its Esc and ends the cascade.
  mainMenu->key = screen::kKeyEsc;
  EXPECT_EQ(app::MenuKeyFilter(mainMenu), 0);
  EXPECT_TRUE(Pushed().empty());
  // The next Up in the main menu is an ordinary key again.
  mainMenu->key = screen::kKeyUp;
  EXPECT_EQ(app::MenuKeyFilter(mainMenu), 0);
  // Up is still rewritten to Esc, but nothing is pushed for it, which shows that the cascade has
  // been forgotten.
  EXPECT_EQ(mainMenu->key, screen::kKeyEsc);
  EXPECT_TRUE(Pushed().empty());

  // Alt-X in the main menu closes only the main menu: no cascade.
  mainMenu->key = screen::kKeyAltX;
  EXPECT_EQ(app::MenuKeyFilter(mainMenu), 1);
  EXPECT_EQ(Pushed(), std::vector<screen::KeyCode>{screen::kKeyEsc});
  mainMenu->key = screen::kKeyEsc;
  EXPECT_EQ(app::MenuKeyFilter(mainMenu), 0);
  EXPECT_TRUE(Pushed().empty());
}

TEST_F(MenuTree, CursorRestsOnTheCurrentItem) {
  menu::MenuRecord* mainMenu = menu::FindMenu("VORN Forms Main Menu");
  screen::WindowId w = screen::OpenWindow(5, 5, 10, 60, nullptr, screen::WIN_VISIBLE, 0, 0);
  ASSERT_GT(w, 0);
  mainMenu->currentItem = mainMenu->firstItem->next;
  // A position packs the row in the high byte and the column in the low one: 1 * 256 + 8 is 264,
  // which the hook must unpack to row 1, column 8. The second item is used, so a hook that looked
  // at the first would be caught.
  mainMenu->currentItem->position = 1 * 256 + 8;
  EXPECT_EQ(app::MenuCursorHook(mainMenu), 0);
  const screen::WindowRecord* rec = screen::Window(w);
  EXPECT_EQ(rec->cursorRow, 1);
  EXPECT_EQ(rec->cursorCol, 8);
}

class FormFiles : public MenuTree {
 protected:
  void SetUp() override {
    MenuTree::SetUp();
    // Copies of the fixtures under short names, as a user types them.
    ASSERT_TRUE(scratch_.Make("vorn-app"));
    for (const char* f : {"small.pro", "small.frm", "badform.frm"})
      std::filesystem::copy_file(apptest::Fixture(f), scratch_.PathOf(f));
    // From here on bare names such as "small.frm" mean the copies, so a test can delete or add
    // files without touching the fixtures.
    ASSERT_TRUE(scratch_.Enter());
    Layout("small.pro");
    session::gSession.formFileName = "small.frm";
    std::string message;
    ASSERT_TRUE(forms::LoadFormFile(session::gSession.formFileName, message)) << message;
    // The session keeps its own copy of the title beside the one in forms::gForms, so both have to
    // be set, and the tests compare both.
    std::strcpy(session::gSession.formTitle, forms::gForms.title);
    session::ShowFileStatus();
  }
  // The keys are queued before the command starts, so the string must also hold a key for each
  // notice that will wait for one.
  uint16_t Run(const char* keys) {
    test::Keys(keys);
    return test::RunOnKeys([] { return app::RetrieveFormCommand(nullptr); }, uint16_t{0xFFFF});
  }
  test::ScratchDir scratch_;
};

TEST_F(FormFiles, ALoadFailureReloadsThePreviousFormAndKeepsTheLine) {
  // Taken before the command runs, to compare with the same row afterwards.
  const std::string line = test::RowText(21);
  EXPECT_EQ(Run("badform.frm<Enter> "), app::kCommandCancelled);
  EXPECT_EQ(session::gSession.formFileName, "small.frm");
  EXPECT_STREQ(session::gSession.formTitle, "Small form");
  // The loaded form itself must be back, not just the session's name and title for it.
  EXPECT_STREQ(forms::gForms.title, "Small form");
  EXPECT_EQ(test::RowText(21), line);
}

// What each notice showed when its key was read.
std::vector<std::string> gNotices;
// Runs as each key is read, while the notice it answers is still on the screen. The key is
// returned unchanged so that the command sees it as typed.
screen::KeyCode RecordNotice(screen::KeyCode key) {
  gNotices.push_back(apptest::Cells(1, 1, 78));
  return key;
}

TEST_F(FormFiles, APreviousFormThatFailsToReloadIsReportedToo) {
  // SetUp has already loaded this form, so only the attempt to go back to it fails.
  std::filesystem::remove("small.frm");
  gNotices.clear();
  screen::SetKeyFilter(RecordNotice);
  // The name and its Enter, the bad form's notice, then the old form's.
  EXPECT_EQ(Run("badform.frm<Enter>  "), app::kCommandCancelled);
  // The filter outlives the test, so it is removed before the first ASSERT that could leave the
  // function early.
  screen::SetKeyFilter(nullptr);
  // The keys of the file name are recorded as well, so only the last two entries, read with the
  // two blanks, are the notices. The size check also keeps size() - 2 from wrapping round.
  ASSERT_GE(gNotices.size(), 2u);
  EXPECT_NE(gNotices[gNotices.size() - 2].find("Z9"), std::string::npos);
  EXPECT_NE(gNotices.back().find(" The Form File small.frm doesn't exist "), std::string::npos)
      << gNotices.back();
  // Both blanks were used up, one for each notice.
  EXPECT_FALSE(screen::KeyReady());
  EXPECT_EQ(session::gSession.formFileName, "small.frm");
}

TEST_F(FormFiles, CancelKeepsTheFormAndAnotherOneRewritesTheLine) {
  EXPECT_EQ(Run("<Esc>"), app::kCommandCancelled);
  EXPECT_EQ(session::gSession.formFileName, "small.frm");
  EXPECT_EQ(Run("nofile<Enter> <Enter>"), app::kCommandCancelled);
  EXPECT_EQ(session::gSession.formFileName, "small.frm");
  // A copy under a new name is a valid form with the same title, so only the name in the status
  // line should differ.
  std::filesystem::copy_file("small.frm", "other.frm");
  EXPECT_EQ(Run("other.frm<Enter>"), app::kCommandDone);
  EXPECT_EQ(session::gSession.formFileName, "other.frm");
  // The text is 31 characters long and the 47 blanks fill it to the 78 cells read, so leftovers of
  // a longer earlier line would fail the test.
  EXPECT_EQ(apptest::Cells(21, 1, 78), "Form File other.frm  Small form" + std::string(47, ' '));
}

}  // namespace
