// A fresh headless PC, screen layer and data-entry engine for every test,
// and a few helpers to run fields with scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "entry/choice_list.h"
#include "entry/edit_loop.h"
#include "entry/get_field.h"
#include "entry/number_editor.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace entrytest {

// F10 in a key script runs the probe (to look at the screen in the middle of
// an edit) and is then thrown away.
inline std::function<void()>& Probe() {
  static std::function<void()> probe;
  return probe;
}
inline screen::KeyCode ProbeFilter(screen::KeyCode key) {
  if (key != screen::kKeyF10) return key;
  if (Probe()) Probe()();
  return 0;
}

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    screen::ResetScreenState();
    screen::InitScreen(0);
    entry::ResetEntryState();
    screen::SetErrorCode(0);
    screen::SetKeyFilter(ProbeFilter);
  }
  void TearDown() override {
    Probe() = nullptr;
    entry::ResetEntryState();
    screen::ResetScreenState();
  }

  // Makes one text field at (row, column) of the screen on a list of its
  // own, runs the list with `keys` and returns the exit key.
  int RunOne(char* value, const char* picture, const char* keys, unsigned flags = entry::TextValue,
             entry::ValidHook hook = nullptr, int row = 5, int column = 10) {
    entry::GetList* list = entry::CreateGetList(nullptr);
    EXPECT_EQ(entry::atget(list, -1, row, column, value, picture, hook, nullptr, nullptr, -1, -1,
                           -1, flags, nullptr, nullptr, nullptr),
              0);
    test::Keys(keys);
    const int key = entry::RunGetList(list);
    entry::DeleteGetList(list);
    return key;
  }
};

// The character bytes of n screen cells from (row, col).
inline std::string Cells(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(test::CellChar(row, col + i));
  return s;
}

inline std::pair<int, int> Cursor() {
  int row = 0, col = 0;
  platform::BiosGetCursor(row, col);
  return {row, col};
}

}  // namespace entrytest
