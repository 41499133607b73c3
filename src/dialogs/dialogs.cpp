// The dialog window and the questions and notices asked in it.
#include "dialogs/dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "entry/edit_loop.h"
#include "entry/picture.h"
#include "platform/text.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace dialogs {

namespace {

constexpr int kDialogTop = 1;
constexpr int kDialogLeft = 1;
constexpr int kDialogBottom = 2;
constexpr int kDialogRight = 78;
constexpr uint16_t kDialogFlags = screen::WIN_VISIBLE | screen::WIN_CURSOR;  // 12
// Texts start at column 1 of the 78-column window.
constexpr size_t kDialogTextRoom = kDialogRight - kDialogLeft + 1 - 1;

// Dialogs may nest: a loader's error notice can come up while a command's
// question is open. Each OpenDialog pushes the window it got (or -1).
struct DialogState {
  std::vector<screen::WindowId> open;
};
DialogState gDialogs;

bool DialogOpen() {
  return !gDialogs.open.empty() && gDialogs.open.back() > 0;
}

// A question asked with no dialog open gets one of its own for its length,
// rather than writing over whatever window is current.
class DialogForQuestion {
 public:
  DialogForQuestion() : own_(gDialogs.open.empty()) {
    if (own_) OpenDialog();
  }
  ~DialogForQuestion() {
    if (own_) CloseDialog();
  }
  DialogForQuestion(const DialogForQuestion&) = delete;
  DialogForQuestion& operator=(const DialogForQuestion&) = delete;

 private:
  bool own_;
};

// A message longer than its line keeps its start and its end, which between
// them say what happened and to what, with "..." in place of the middle.
// Each side is cut between words where a word ends in its second half (a
// command's status stays whole: "failed with ..." rather than "failed
// with stat..."); a side without one is cut where the room ends.
std::string FitLine(const char* text) {
  std::string line(text);
  if (line.size() <= kDialogTextRoom) return line;
  const size_t tail = (kDialogTextRoom - 3) / 2;
  const size_t head = kDialogTextRoom - 3 - tail;
  // A blank before the "..." and one after it take the room of the
  // characters the cuts give up.
  std::string start = line.substr(0, head);
  const size_t space = line.rfind(' ', head - 1);
  const bool startAtWord = space != std::string::npos && space >= head / 2;
  if (startAtWord) start = line.substr(0, line.find_last_not_of(' ', space) + 1) + " ";
  size_t from = line.size() - tail;
  const size_t after = line.find(' ', from);
  const size_t word = after == std::string::npos ? after : line.find_first_not_of(' ', after);
  const bool endAtWord = word != std::string::npos && after - from < tail / 2;
  if (endAtWord) from = word;
  return start + "..." + (endAtWord ? " " : "") + line.substr(from);
}

// Shows "question (Y/N) D" and returns the key read on the default letter.
screen::KeyCode AskYesNo(const char* question, const char* suffix) {
  // A question line is formatted in 132 characters, the suffix included.
  constexpr size_t kLineRoom = 132;
  constexpr size_t kSuffixLength = 8;  // " (Y/N) Y"
  std::string line(question, strnlen(question, kLineRoom - kSuffixLength));
  line.erase(line.find_last_not_of(' ') + 1);
  line += suffix;
  std::string shown = FitLine(line.c_str());
  screen::ClearCurrent();
  screen::WriteAt(0, 1, shown.c_str());
  screen::SetCursor(0, static_cast<int>(shown.size()));
  return screen::GetKey();
}

}  // namespace

int OpenDialog() {
  screen::WindowId id = screen::OpenWindow(kDialogTop, kDialogLeft, kDialogBottom, kDialogRight,
                                           nullptr, kDialogFlags, 0, 0);
  gDialogs.open.push_back(id);
  return id;
}

void CloseDialog() {
  if (gDialogs.open.empty()) return;
  screen::WindowId id = gDialogs.open.back();
  gDialogs.open.pop_back();
  if (id > 0) screen::CloseWindow(id);
}

uint16_t AskText(const char* question, char* text, const char* picture) {
  size_t n = std::strlen(picture);
  std::memset(text, ' ', n);
  text[n] = '\0';
  return AskTextPrefilled(question, text, picture);
}

uint16_t AskTextPrefilled(const char* question, char* text, const char* picture) {
  DialogForQuestion dialog;
  if (!DialogOpen()) return kDialogEsc;
  screen::ClearCurrent();
  screen::WriteAt(0, 1, question);
  int key = entry::ReadValue(text, picture);
  if (key < 0 || entry::FieldHasData(text, picture) == 0) return kDialogEsc;
  return static_cast<uint16_t>(key);
}

void ShowNotice(const char* message) {
  DialogForQuestion dialog;
  if (!DialogOpen()) {
    screen::Beep();
    return;
  }
  screen::ClearCurrent();
  screen::Beep();
  screen::WriteAt(0, 1, FitLine(message).c_str());
  screen::WriteAt(1, 1, "Press any key to continue ");
  screen::GetKey();
}

bool AskDefaultYes(const char* question) {
  DialogForQuestion dialog;
  if (!DialogOpen()) return false;
  screen::KeyCode key = AskYesNo(question, " (Y/N) Y");
  return !(key < 128 && platform::ToUpper(static_cast<char>(key)) == 'N');
}

bool AskDefaultNo(const char* question) {
  DialogForQuestion dialog;
  if (!DialogOpen()) return false;
  screen::KeyCode key = AskYesNo(question, " (Y/N) N");
  return key < 128 && platform::ToUpper(static_cast<char>(key)) == 'Y';
}

void ShowErrorNotice(const char* message) {
  DialogScope dialog;
  ShowNotice(message);
}

void ResetDialogs() {
  gDialogs = DialogState{};
}

}  // namespace dialogs
