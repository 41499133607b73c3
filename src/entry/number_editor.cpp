// The number editors. The integer part works like a calculator: each digit
// comes in at the last integer position and pushes the others left, and
// Backspace pushes them back right. The decimal places are typed left to
// right in EditDecimals, reached with the decimal point or the switch key.
#include "entry/number_editor.h"

#include <cstring>
#include <string>

#include "entry/entry_state.h"
#include "entry/field_draw.h"
#include "entry/picture.h"
#include "screen/error_code.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"

namespace entry {
namespace {

// Runs the keyboard loop for one numeric field and hands back the key that ended it. EditNumber
// checks the field and wraps it in a NumberEdit, whose Run returns exit keys at once and sends the
// others through kNumberEditKeys to a member function; that function answers kGoOn or an exit key
// of its own. Changes go straight into the field's buffer, while the screen gets a separate copy
// that FormatNumber shapes through the picture. EditDecimals has its own loop and works in place
// on the part of the same buffer after the point.
bool IsDecimalSwitch(int key) {
  return key == screen::DecimalPointChar || key == screen::KeyDecimalSwitch;
}

bool EndsNumberEdit(int key) {
  using namespace screen;
  return key == KeyPrevField || key == KeyNextField || key == kKeyPgDn || key == kKeyPgUp ||
         key == kKeyCtrlPgDn || key == kKeyCtrlPgUp || key == KeyEscape || key == KeyAcceptAll ||
         key == kKeyHome || key == kKeyEnd || key == kKeyTab || key == kKeyShiftTab || key == '/' ||
         key == kKeyEnter;
}

// The switch keys count as exits here, but DecimalSwitch and Run catch them, so they lead back to
// the number and do not end the field.
bool EndsDecimalEdit(int key) {
  using namespace screen;
  return key == KeyCursorUp || key == KeyCursorDown || key == KeyPageUp || key == KeyPageDown ||
         key == KeyEscape || key == KeyAcceptAll || key == kKeyEnter || IsDecimalSwitch(key);
}

bool IsSign(char c) {
  return c == '-' || c == '+';
}

// Without a point the result is the text's length, so the integer part is everything before the
// index either way: 2 for "12.50", 3 for "125".
int PointIndex(const char* text) {
  const char* point = std::strchr(text, kDecimalPoint);
  return point != nullptr ? static_cast<int>(point - text) : static_cast<int>(std::strlen(text));
}

// The lengths and point positions are measured once, in the constructor, so each action must keep
// the buffer's length and leave its point where it is. Buffer indexes serve for shifting digits,
// picture indexes for screen columns.
class NumberEdit {
 public:
  explicit NumberEdit(GetField* field)
      : field_(field), buffer_(field->buffer), picture_(field->effectivePicture) {
    length_ = static_cast<int>(std::strlen(buffer_));
    bufferInt_ = PointIndex(buffer_);
    pictureInt_ = PointIndex(picture_);
    hasDecimals_ = PictureDecimals(picture_) > 0;
    hasSign_ = std::strchr(picture_, '-') != nullptr;
    bufferPoint_ = bufferInt_ < length_;
    // A picture without '-' has no place for a sign, so a minus already in the buffer is blanked
    // before the first key: " -12" becomes "  12".
    if (!hasSign_) {
      char* minus = std::strchr(buffer_, '-');
      if (minus != nullptr) *minus = ' ';
    }
  }

  int Run();

  // What the keys of the table below do: kGoOn, or the key that ends the edit.
  static constexpr int kGoOn = -1;
  using Action = int (NumberEdit::*)(int key);

  int DecimalSwitch(int) {
    if (!hasDecimals_) {
      screen::Beep();
      return kGoOn;
    }
    // As the first key, the switch clears only the decimal places: " 12.75" becomes " 12.00" and
    // the integer part stays.
    if ((field_->flags & ClearOnFirstKey) && firstKey_ && bufferPoint_) {
      for (int k = bufferInt_ + 1; k < length_; ++k) buffer_[k] = '0';
      Redraw();
    }
    firstKey_ = false;
    // With the field at column 10 and the picture "###.##", pictureInt_ is 3, the point stands in
    // column 13 and the places start in column 14.
    const int exit = Decimals(field_->column + pictureInt_ + 1);
    if (!IsDecimalSwitch(exit)) return exit;
    PutCursor();
    return kGoOn;
  }

  int Backspace(int) {
    firstKey_ = false;
    if (bufferInt_ > 0) {
      // Copying from the right end down reads each digit before it is overwritten: "  123" becomes
      // "   12".
      for (int k = bufferInt_ - 1; k > 0; --k) buffer_[k] = buffer_[k - 1];
      buffer_[0] = ' ';
      // Removing the only digit leaves a zero, not a blank: "    7" becomes "    0".
      if (buffer_[bufferInt_ - 1] == ' ') buffer_[bufferInt_ - 1] = '0';
    }
    Redraw();
    return kGoOn;
  }

  int Sign(int key) {
    if ((field_->flags & ClearOnFirstKey) && firstKey_) Clear();
    firstKey_ = false;
    // The search stops at a sign already present, which is neither point nor end, so a second sign
    // beeps.
    const int at = FindEnd(/*skipZeros=*/false);
    if (hasSign_ && at > 0 && (at == length_ || buffer_[at] == kDecimalPoint)) {
      // The sign takes the last integer position and the next digit pushes it left: "   0" becomes
      // "   -", and a 5 then gives "  -5".
      buffer_[at - 1] = static_cast<char>(key);
      Redraw();
    } else {
      screen::Beep();
    }
    return kGoOn;
  }

  int Digit(int key) {
    if ((field_->flags & ClearOnFirstKey) && firstKey_) {
      Clear();
      // Clear has already left a zero showing, so a typed 0 has nothing to add.
      if (key == '0') {
        firstKey_ = false;
        PutCursor();
        return kGoOn;
      }
    }
    firstKey_ = false;
    if (full_ || bufferInt_ == 0) {
      screen::Beep();
      return kGoOn;
    }
    const int at = FindEnd(/*skipZeros=*/true);
    const bool atPointOrEnd = at == length_ || buffer_[at] == kDecimalPoint;
    // A significant digit or sign in the first position would be lost by the shift, so "123"
    // refuses a further digit.
    if (at == 0 && !atPointOrEnd) {
      screen::Beep();
      return kGoOn;
    }
    // An integer part that is just zero is replaced, not pushed: "  0" and a 5 give "  5", not "
    // 05".
    if (atPointOrEnd && at > 0 && buffer_[at - 1] == '0') {
      buffer_[at - 1] = static_cast<char>(key);
    } else {
      for (int k = 0; k + 1 < bufferInt_; ++k) buffer_[k] = buffer_[k + 1];
      buffer_[bufferInt_ - 1] = static_cast<char>(key);
    }
    Redraw();
    return kGoOn;
  }

  int Refuse(int key) {
    RefuseKey(key);
    return kGoOn;
  }

 private:
  // The first position holding the end, the point, a sign or a character
  // above '9' (above '0' when skipping blanks and leading zeros).
  int FindEnd(bool skipZeros) const {
    const char limit = skipZeros ? '0' : '9';
    int k = 0;
    while (k < length_ && buffer_[k] != kDecimalPoint && buffer_[k] <= limit &&
           !IsSign(buffer_[k])) {
      ++k;
    }
    return k;
  }

  // Blanks the buffer, keeps its decimal point and shows it again (which
  // normalises it to zero).
  void Clear() {
    BlankText(buffer_);
    if (bufferPoint_) buffer_[bufferInt_] = kDecimalPoint;
    DrawField(field_, 0);
    full_ = false;
    PutCursor();
  }

  // A field that may be seen but not edited: the decimal places' exit keys
  // still leave, every other key beeps.
  int ReadOnlyDecimals() {
    PlaceFieldCursor(field_, field_->column + 1);
    for (;;) {
      const int key = screen::GetKey();
      if (EndsDecimalEdit(key)) return key;
      screen::Beep();
    }
  }

  int Decimals(int column) {
    // A buffer without a point offers an empty, writable string; EditDecimals then accepts its
    // exit keys and refuses the rest.
    char none[1] = {'\0'};
    char* digits = bufferPoint_ ? buffer_ + bufferInt_ + 1 : none;
    const int key =
        EditDecimals(field_->row, column, digits, field_->currentAttribute, field_->flags);
    return key;
  }

  void Redraw() {
    std::string shown(std::strlen(picture_) + 1, '\0');
    // This is where full_ is brought up to date, so an action that changes digits must end in
    // Redraw for Digit and AutoSkip to see it.
    full_ = FormatNumber(shown.data(), buffer_, picture_) != 0;
    WriteInField(field_, field_->row, field_->column, shown.c_str(), field_->currentAttribute);
    PutCursor();
  }

  void PutCursor() { PlaceFieldCursor(field_, field_->column + pictureInt_ - 1); }

  GetField* field_;
  char* buffer_;
  const char* picture_;
  int length_ = 0;
  int bufferInt_ = 0;
  int pictureInt_ = 0;
  bool hasDecimals_ = false;
  bool hasSign_ = false;
  bool bufferPoint_ = false;
  bool full_ = false;
  bool firstKey_ = true;
};

// Run tests the exit keys first, so an action for a key listed in EndsNumberEdit would not be
// reached.
constexpr screen::KeyAction<NumberEdit::Action> kNumberEditKeys[] = {
    {screen::DecimalPointChar, &NumberEdit::DecimalSwitch},
    {screen::KeyDecimalSwitch, &NumberEdit::DecimalSwitch},
    {screen::KeyBackspace, &NumberEdit::Backspace},
    {'+', &NumberEdit::Sign},
    {'-', &NumberEdit::Sign},
    {'0', '9', &NumberEdit::Digit},
};
static_assert(screen::KeysDistinct(kNumberEditKeys));

int NumberEdit::Run() {
  const bool editable = FieldEditable(field_);
  // A picture such as ".##" has no integer part to switch back to, so the switch keys simply start
  // the decimal editor again.
  if (pictureInt_ == 0) {
    for (;;) {
      const int key = editable ? Decimals(field_->column + 1) : ReadOnlyDecimals();
      if (!IsDecimalSwitch(key)) return key;
    }
  }
  PutCursor();
  for (;;) {
    // full_ starts false, so a field that is already full on entry waits for a key. With decimals
    // there is no skip here, as the places may still have to be typed.
    if ((field_->flags & AutoSkip) && full_ && !hasDecimals_) return screen::kKeyEnter;
    const int key = screen::GetKey();
    if (EndsNumberEdit(key)) return key;
    if (!editable) {
      screen::Beep();
      continue;
    }
    const int exit = (this->*screen::ActionForKey(kNumberEditKeys, key, &NumberEdit::Refuse))(key);
    if (exit != kGoOn) return exit;
  }
}

}  // namespace

int EditNumber(GetList* /*list*/, GetField* field) {
  if (field == nullptr || field->tag != kGetFieldTag) {
    screen::SetErrorCode(kErrBadField);
    return 0;
  }
  NumberEdit edit(field);
  return edit.Run();
}

int EditDecimals(int row, int column, char* digits, int attribute, unsigned flags) {
  const int n = static_cast<int>(std::strlen(digits));
  // Blanks at the right end become zeros, up to the first other digit: "5 " becomes "50".
  for (int k = n - 1; k >= 0; --k) {
    if (digits[k] == ' ') digits[k] = '0';
    if (digits[k] != '0') break;
  }
  int lastNonZero = -1;
  for (int k = 0; k < n; ++k) {
    if (digits[k] != '0') lastNonZero = k;
  }
  int cursor = 0;
  // Typing resumes after the last nonzero place: "50" puts the cursor on index 1, "00" on 0, and
  // "57" on 1 because no place follows.
  if (lastNonZero >= 0) cursor = lastNonZero == n - 1 ? lastNonZero : lastNonZero + 1;

  const auto show = [&] {
    screen::WriteAtAttr(row, column, digits, attribute);
    screen::SetCursor(row, column + cursor);
  };
  show();

  for (;;) {
    const int key = screen::GetKey();
    if (EndsDecimalEdit(key)) return key;
    if (n > 0 && key == screen::KeyBackspace) {
      // On the last place the first Backspace clears the digit under the cursor and the next one
      // steps left: "57" becomes "50", then "00".
      if (cursor == n - 1) {
        if (digits[cursor] != '0') {
          digits[cursor] = '0';
        } else if (cursor > 0) {
          digits[--cursor] = '0';
        }
      } else if (cursor > 0) {
        digits[--cursor] = '0';
      } else {
        digits[0] = '0';
      }
      show();
    } else if (n > 0 && key >= '0' && key <= '9') {
      // The cursor stops at the last place: in "00" a 7 gives "70", a 5 then gives "75", and with
      // AutoSkip that last digit acts as Enter.
      if (cursor < n - 1) {
        digits[cursor++] = static_cast<char>(key);
        show();
      } else if (digits[cursor] == '0') {
        digits[cursor] = static_cast<char>(key);
        show();
        if (flags & AutoSkip) return screen::kKeyEnter;
      }
      // A last place that already holds a digit ignores the key silently.
    } else {
      RefuseKey(key);
    }
  }
}

}  // namespace entry
