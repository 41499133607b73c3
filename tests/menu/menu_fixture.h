// Shared fixture of the menu driver tests: a headless PC with the screen
// layer started as the application starts it (cleared screen, message
// position row 2, column 3), the "STDHORIZ" style defined, and a recorder
// that the actions and hooks below write into, since they are plain
// function pointers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/pc.h"
#include "screen/error_code.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "support/headless.h"
#include "support/screen_block.h"

namespace menutest {

using namespace menu;

// The displayed screen at one moment: characters and attributes.
struct Shot : test::ScreenImage {
  std::string topic;  // the help topic at that moment ("" for none)

  // n characters of a row as bytes, from col.
  std::string Text(int row, int col, int n) const {
    return std::string(reinterpret_cast<const char*>(&ch[row][col]), static_cast<size_t>(n));
  }
  std::string Row(int row) const { return Text(row, 0, 80); }
};

inline Shot TakeShot() {
  Shot shot;
  static_cast<test::ScreenImage&>(shot) = test::DisplayedScreen();
  const char* topic = screen::HelpTopic();
  shot.topic = topic != nullptr ? topic : "";
  return shot;
}

struct Recorder {
  std::vector<std::string> chosen;   // labels of the items whose action ran
  std::vector<Shot> shots;           // one per key the driver was about to read
  std::vector<Shot> inAction;        // the screen while an action ran
  std::vector<MenuRecord*> menus;    // the running menu at each key
  std::vector<MenuRecord*> parents;  // its parent at each key
  uint16_t actionResult = kActionClose;
};

inline Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

// An action that notes its item, photographs the screen and returns the
// result the test chose.
inline uint16_t RecordAction(MenuRecord* menu) {
  Rec().chosen.emplace_back(menu->currentItem->label);
  Rec().inAction.push_back(TakeShot());
  return Rec().actionResult;
}

// A before-key hook that photographs the screen before every key.
inline uint16_t ShootBeforeKey(MenuRecord* menu) {
  Rec().shots.push_back(TakeShot());
  Rec().menus.push_back(menu);
  Rec().parents.push_back(menu->parent);
  return 0;
}

class MenuDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    screen::ResetScreenState();
    screen::InitScreen(0);
    screen::SetMessagePosition(2, 3);
    Fresh();
  }

  // Forgets every menu, style, hook and record of the last case: the
  // "STDHORIZ" style and the photographing hook come back.
  static void Fresh() {
    ResetMenuEngine();
    Rec() = Recorder{};
    screen::SetErrorCode(0);
    DefineMenuStyle("STDHORIZ", 33, 80, 0x1B, 0x71, 0x13, 0x17, 0);
    GetMenuHooks().BeforeKeyHook = ShootBeforeKey;
  }
  void TearDown() override {
    ResetMenuEngine();
    screen::ResetScreenState();
  }

  // A bar like the application's main menu, every item a command that
  // records itself.
  static MenuRecord* MainBar() {
    MenuRecord* bar = CreateMenu(0, 0, "VORN Forms Main Menu", "main menu", "STDHORIZ");
    static const char* const kItems[][3] = {
        {"Files", "Save and retrieve Form, Prompt and Response files", "files menu"},
        {"Print", "Print completed forms on printer or screen", "printer menu"},
        {"Options", "Specify options for operation", "options menu"},
        {"Goto", "Go to a prompt by specifying it's number or name", "goto"},
        {"Clear", "Erase all current responses", "clear"},
        {"Quit", "Exit VORN Forms and return to DOS", "quit"},
    };
    for (const auto& item : kItems) {
      AddMenuItem(bar, item[0], nullptr, 0, RecordAction, nullptr, item[1], item[2], kItemCommand);
    }
    return bar;
  }

  // Runs the menu on a script of keys.
  static uint16_t Run(MenuRecord* menu, std::string_view keys) {
    test::Keys(keys);
    return RunMenu(menu);
  }

  // The screen at the last key the driver read; a test whose menu read no
  // key fails here, and goes on with an empty screen instead of crashing.
  static const Shot& LastShot() {
    static const Shot kNoShot{};
    if (Rec().shots.empty()) {
      ADD_FAILURE() << "the menu read no key, so no screen was taken";
      return kNoShot;
    }
    return Rec().shots.back();
  }
};

}  // namespace menutest
