// A data-entry screen for the response command tests: the main window with
// one field per prompt, as the application lays it out, and helpers to type
// keys and to see what the dialogs showed while they waited for them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "dialogs/dialogs.h"
#include "entry/edit_loop.h"
#include "entry/get_field.h"
#include "responses/responses_fixture.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/session_state.h"
#include "support/headless.h"

namespace responses_test {

// Every key read, with what the first dialog line (screen row 1) showed and
// how many beeps had sounded when it was read.
struct KeySeen {
  screen::KeyCode key;
  std::string dialogLine;
  int beeps;
};
inline std::vector<KeySeen> gKeysSeen;

inline screen::KeyCode RecordKey(screen::KeyCode key) {
  gKeysSeen.push_back({key, platform::ScreenRowText(1), platform::BeepCount()});
  return key;
}

class ScreenTest : public ResponsesTest {
 protected:
  void SetUp() override {
    ResponsesTest::SetUp();
    app::ResetProgramState();
    session::gSession.indexFileName = "TAX.ndx";
    screen::InitScreen(0);
    gKeysSeen.clear();
    screen::SetKeyFilter(RecordKey);
  }
  void TearDown() override {
    app::ResetProgramState();
    ResponsesTest::TearDown();
  }

  // Lays out one field per picture at column 16 of the main window.
  void Layout(const std::vector<const char*>& pictures) {
    main_ = screen::OpenWindow(0, 0, 18, 79, "Main", screen::kDefaultWindowFlags,
                               static_cast<int>(pictures.size()), 0);
    ASSERT_GT(main_, 0);
    values_.assign(pictures.size(), std::string());
    for (size_t i = 0; i < pictures.size(); ++i) {
      std::memset(textValues_[i], ' ', std::strlen(pictures[i]));
      textValues_[i][std::strlen(pictures[i])] = '\0';
      ASSERT_EQ(entry::atgetSimple(static_cast<int>(i), 16, textValues_[i], pictures[i]), 0);
    }
  }

  entry::GetList* List() { return entry::CurrentGetList(); }
  entry::GetField* Field(int i) {
    entry::GetField* f = List()->first;
    while (i-- > 0) f = f->next;
    return f;
  }
  void SetBuffer(int i, const char* text) {
    std::memcpy(Field(i)->buffer, text, std::strlen(text));
  }
  std::string Buffer(int i) { return Field(i)->buffer; }

  // Runs a command on the keys of test::Keys; -1 when it ran out of them.
  template <typename Command>
  int Run(Command command) {
    return test::RunOnKeys(command, -1);
  }

  bool DialogShowed(const std::string& text) {
    for (const KeySeen& k : gKeysSeen) {
      if (k.dialogLine.find(text) != std::string::npos) return true;
    }
    return false;
  }

  screen::WindowId main_ = 0;
  char textValues_[8][81] = {};
  std::vector<std::string> values_;
};

}  // namespace responses_test
