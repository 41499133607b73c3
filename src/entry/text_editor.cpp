// The picture editor of text fields. The cursor rests only on placeholder
// positions; literals stay in place. Runs of like placeholders (one group
// of '9's of a telephone picture) are the unit that insertion and deletion
// shift within. A field wider than its displayWidth scrolls horizontally.
#include <algorithm>
#include <cstring>

#include "entry/edit_loop.h"
#include "entry/entry_state.h"
#include "entry/field_draw.h"
#include "entry/picture.h"
#include "screen/error_code.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"

namespace entry {
namespace {

// The loop in Run asks this before it looks in the key table, so a key named here leaves the field
// and never reaches an action. A '/' counts only on the first placeholder; further in, it goes to
// Character like other text.
bool EndsTextEdit(int key, int cursor, int first) {
  using namespace screen;
  return key == KeyPrevField || key == KeyNextField || key == kKeyPgDn || key == kKeyPgUp ||
         key == kKeyCtrlPgDn || key == kKeyCtrlPgUp || key == KeyEscape || key == KeyAcceptAll ||
         key == kKeyHome || key == kKeyEnd || key == kKeyTab || key == kKeyShiftTab ||
         key == kKeyEnter || (key == '/' && cursor == first);
}

// One visit to a text field. Run reads keys and hands each to an action, which changes the field's
// own buffer in place, so leaving with Escape restores nothing here. Positions are indexes into
// buffer and picture alike. In "(999) 999-9999" first_ is 1 and last_ is 13, and the cursor steps
// from 3 straight to 6.
class TextEdit {
 public:
  TextEdit(GetField* field) : field_(field), buffer_(field->buffer) {
    picture_ = field->effectivePicture;
    // The shorter length bounds every scan, so neither string is indexed past its end.
    n_ = static_cast<int>(std::min(std::strlen(buffer_), std::strlen(picture_)));
    width_ = std::max<int>(1, field->displayWidth);
    for (int k = 0; k < n_; ++k) {
      if (!IsPlaceholder(Pic(k))) continue;
      if (first_ < 0) first_ = k;
      last_ = k;
    }
  }

  int Run(int hint);

  // What the keys of the table below do.
  using Action = void (TextEdit::*)(int key);

  void Left(int) {
    firstKey_ = false;
    if (first_ < 0 || cursor_ <= first_) {
      screen::Beep();
      return;
    }
    cursor_ = PreviousPlaceholder(cursor_);
    if (cursor_ < scroll_) {
      scroll_ = cursor_;
      Redraw();
    }
  }

  void Right(int) {
    firstKey_ = false;
    if (first_ < 0 || cursor_ >= last_) {
      screen::Beep();
      return;
    }
    cursor_ = NextPlaceholder(cursor_);
    ScrollToCursor();
  }

  void Backspace(int) {
    firstKey_ = false;
    if (!editable_ || first_ < 0 || cursor_ == first_) {
      // Typing into the last placeholder leaves the cursor on it, so the character to erase is
      // then under the cursor, not before it. The right edge of an unscrolled field is treated
      // alike.
      screen::Beep();
    } else if ((cursor_ == last_ || (scroll_ == 0 && cursor_ == width_ - 1)) &&
               buffer_[cursor_] != ' ') {
      buffer_[cursor_] = ' ';
      room_ = true;
      Redraw();
    } else if (cursor_ >= width_) {
      // Beyond the first screenful nothing shifts: the character is blanked and the view follows
      // the cursor. With width 10, cursor 15 goes to 14 and scroll_ becomes 5.
      buffer_[cursor_] = ' ';
      cursor_ = PreviousPlaceholder(cursor_);
      scroll_ = std::max(0, cursor_ - width_ + 1);
      Redraw();
    } else {
      cursor_ = PreviousPlaceholder(cursor_);
      if (cursor_ < scroll_) scroll_ = cursor_;
      DeleteAtCursor();
      room_ = true;
      Redraw();
    }
  }

  void Delete(int) {
    firstKey_ = false;
    if (!editable_ || first_ < 0) {
      screen::Beep();
      return;
    }
    DeleteAtCursor();
    room_ = true;
    Redraw();
  }

  void Insert(int) {
    firstKey_ = false;
    SetInsertMode(!InsertMode());
  }

  // Every other key: a character for the picture, or a key refused.
  void Character(int key) {
    if (key > 127 && key <= 255 && !Accents()) {
      RefuseLetterWithoutAccents(key);
      return;
    }
    if (key < 32 || key > 255) {
      RefuseKey(key);
      return;
    }
    if (!editable_ || first_ < 0) {
      screen::Beep();
      return;
    }
    // Only a character as the first key replaces the old text; moving or deleting first clears
    // firstKey_ and keeps it for editing. Keys refused above leave firstKey_ set.
    if (firstKey_ && (field_->flags & ClearOnFirstKey) && FieldHasData(buffer_, picture_)) {
      BlankText(buffer_);
      cursor_ = first_;
      scroll_ = 0;
      Redraw();
    }
    firstKey_ = false;
    const int placeholder = Pic(cursor_);
    if (!AcceptsChar(key, placeholder)) {
      screen::Beep();
      return;
    }
    const char c =
        static_cast<char>(placeholder == 'X' || placeholder == 'A' ? UpperCaseChar(key) : key);
    // On the last placeholder one character is taken, then further ones beep until Backspace,
    // Delete or typing at an earlier position sets room_ again.
    if (cursor_ < last_) {
      room_ = true;
    } else if (!room_) {
      screen::Beep();
      return;
    } else {
      room_ = false;
    }
    if (InsertMode()) {
      // Insertion pushes the run right and drops its last character: 9 typed at index 1 of "(123)
      // 456-7890" gives "(912) 456-7890". Later groups stay put.
      const int end = RunEnd(cursor_);
      for (int k = end; k > cursor_; --k) buffer_[k] = buffer_[k - 1];
      buffer_[cursor_] = c;
      cursor_ = end > cursor_ ? cursor_ + 1 : NextPlaceholder(cursor_);
    } else {
      buffer_[cursor_] = c;
      cursor_ = NextPlaceholder(cursor_);
    }
    if (cursor_ > scroll_ + width_ - 1) scroll_ = cursor_ - width_ + 1;
    Redraw();
  }

 private:
  int Pic(int k) const { return static_cast<unsigned char>(picture_[k]); }

  // The placeholder position before / after k (k itself at the ends).
  int PreviousPlaceholder(int k) const {
    for (int j = k - 1; j >= first_; --j) {
      if (IsPlaceholder(Pic(j))) return j;
    }
    return k;
  }
  int NextPlaceholder(int k) const {
    for (int j = k + 1; j <= last_; ++j) {
      if (IsPlaceholder(Pic(j))) return j;
    }
    return k;
  }
  // The last position of the run of like picture characters that k is in.
  int RunEnd(int k) const {
    // Runs join identical picture characters only, so an 'A' beside an 'a' starts a new run.
    int end = k;
    while (end + 1 < n_ && picture_[end + 1] == picture_[k]) ++end;
    return end;
  }

  void DeleteAtCursor() {
    const int end = RunEnd(cursor_);
    // Closes the gap from within the run: deleting at index 1 of "(123) 456-7890" gives "(23 )
    // 456-7890".
    for (int k = cursor_; k < end; ++k) buffer_[k] = buffer_[k + 1];
    if (IsPlaceholder(Pic(end))) buffer_[end] = ' ';
  }

  void ScrollToCursor() {
    if (cursor_ > scroll_ + width_ - 1) {
      scroll_ = cursor_ - width_ + 1;
      Redraw();
    }
  }

  void Redraw() { DrawField(field_, scroll_); }
  void PutCursor() { PlaceFieldCursor(field_, field_->column + cursor_ - scroll_); }

  GetField* field_;
  char* buffer_;
  const char* picture_ = nullptr;
  int n_ = 0;
  int width_ = 1;
  int first_ = -1;
  int last_ = -1;
  int cursor_ = 0;
  // Buffer index shown in the field's leftmost column.
  int scroll_ = 0;
  bool editable_ = false;
  bool firstKey_ = true;
  bool room_ = true;  // the last placeholder may still take a character
};

constexpr screen::KeyAction<TextEdit::Action> kTextEditKeys[] = {
    {screen::KeyCursorLeft, &TextEdit::Left},     {screen::KeyCursorRight, &TextEdit::Right},
    {screen::KeyBackspace, &TextEdit::Backspace}, {screen::KeyDelete, &TextEdit::Delete},
    {screen::KeyInsert, &TextEdit::Insert},
};
static_assert(screen::KeysDistinct(kTextEditKeys));

int TextEdit::Run(int hint) {
  editable_ = FieldEditable(field_);
  cursor_ = first_ < 0 ? 0 : first_;
  // The hint is a 1-based position, -1 for none. One that falls on a literal or outside the
  // placeholders leaves the cursor on the first placeholder.
  if (hint != -1 && hint - 1 >= first_ && hint - 1 <= last_ && IsPlaceholder(Pic(hint - 1))) {
    cursor_ = hint - 1;
  }
  scroll_ = 0;
  ScrollToCursor();
  PutCursor();
  for (;;) {
    // Filling the last placeholder acts as Enter, before another key is read. Merely arriving
    // there does not, since room_ starts out true.
    if ((field_->flags & AutoSkip) && first_ >= 0 && cursor_ == last_ && !room_) {
      return screen::kKeyEnter;
    }
    const int key = screen::GetKey();
    if (EndsTextEdit(key, cursor_, first_)) return key;
    (this->*screen::ActionForKey(kTextEditKeys, key, &TextEdit::Character))(key);
    PutCursor();
  }
}

}  // namespace

// Returns the key that ended the edit, or 0 for a bad field. Each call starts with fresh scroll
// and first-key state.
int EditText(GetList* /*list*/, GetField* field, int hint) {
  if (field == nullptr || field->tag != kGetFieldTag) {
    screen::SetErrorCode(kErrBadField);
    return 0;
  }
  TextEdit edit(field);
  return edit.Run(hint);
}

}  // namespace entry
