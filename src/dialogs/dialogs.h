// The dialogs through which commands ask and report: a two-line window over
// rows 1-2 that exists for one question or message. A caller opens it with
// OpenDialog (or a DialogScope), asks one or more questions, and closes it
// with CloseDialog. Esc and an empty answer both mean "cancel".
#pragma once

#include <cstdint>

namespace dialogs {

constexpr uint16_t kDialogEsc = 27;

// Opens the dialog window (rows 1-2, columns 1-78, no border) and makes it
// current. Returns its window id, or -1 when it could not be opened; the
// questions asked then are answered as cancelled (AskText* return Esc, both
// yes/no questions answer no) and a notice only beeps. A question or notice
// given while no dialog is open at all opens one for itself.
int OpenDialog();
// Closes the dialog window, if open; the window below becomes current.
void CloseDialog();

// Opens a dialog for the length of a scope and closes it at the end, on
// every way out of the scope.
class DialogScope {
 public:
  DialogScope() { OpenDialog(); }
  ~DialogScope() { CloseDialog(); }
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;
};

// Asks `question` on the first line and reads the answer into `text` after
// it, shaped by `picture`. AskText first fills `text` with as many blanks as
// the picture has characters (so `text` needs room for the picture's length
// and a zero); AskTextPrefilled offers what `text` already holds. Returns the
// key that ended the answer, or Esc (27) when the answer holds no data.
uint16_t AskText(const char* question, char* text, const char* picture);
uint16_t AskTextPrefilled(const char* question, char* text, const char* picture);

// Beeps, shows `message` with "Press any key to continue " below it, and
// waits for a key.
void ShowNotice(const char* message);

// Shows "question (Y/N) Y" (trailing blanks of the question removed) and
// reads one key: the answer is yes unless the key is N or n.
bool AskDefaultYes(const char* question);
// Shows "question (Y/N) N": the answer is yes only for Y or y.
bool AskDefaultNo(const char* question);

// Opens a dialog of its own (over any that is open), shows `message` as a
// notice, and closes it. The loaders' messages reach the user this way.
void ShowErrorNotice(const char* message);

// Forgets every open dialog (for tests).
void ResetDialogs();

}  // namespace dialogs
