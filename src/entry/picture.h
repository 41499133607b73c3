// Pictures and value conversion for data-entry fields.
//
// A picture gives a field its length and says, position by position, what
// may be typed there ('9', 'A', 'a', 'X', 'x') and which characters are fixed
// literals. A picture containing '#' is numeric: its field is edited in a
// number buffer (digits right-aligned in the integer width, then the decimal
// point and the places) and shown through FormatNumber. This header also has
// the number <-> text conversions used when fields are made and stored, the
// date check attached to date fields, and a few small text helpers.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace entry {

struct GetList;

// The number keys of numeric pictures; fixed in this system.
constexpr char kDecimalPoint = '.';  // DecimalPointChar
constexpr char kCurrency = '$';      // CurrencyChar

// ---------------------------------------------------------------------------
// Placeholders
// ---------------------------------------------------------------------------

// The character itself when it is one of '#', '9', 'A', 'X', 'a', 'x', else 0.
int IsPlaceholder(int character);

// 1 when `placeholder` takes `key`: '9' a digit, 'A'/'a' a letter, 'X'/'x'
// any character 32-127. Never under '#' or a literal. A key of 128 or more
// only while accents are on, and then only a letter of the PC character set
// under 'A', 'a', 'X' or 'x'.
int AcceptsChar(int key, int placeholder);

// ---------------------------------------------------------------------------
// Letters beyond ASCII
// ---------------------------------------------------------------------------

// Whether text fields take the letters of the PC character set above 127
// (accented Latin letters, the Greek ones, ß, æ, ñ ...). Off unless set;
// returns the previous setting.
bool SetAccents(bool on);
bool Accents();
// 1 for a byte of the PC character set above 127 that is a letter.
int IsExtendedLetter(int character);
// The capital of a letter (ASCII, or above 127 where the PC character set
// has it); any other character unchanged.
int UpperCaseChar(int character);
// The answer to a key an editor does not take: a beep, and for a character
// the PC character set lacks, the first time in the run, a note on the
// message line saying so (taken down when the field is left).
void RefuseKey(int key);
// The note of RefuseKey.
inline constexpr const char* kNoSuchCharNote =
    "The PC character set (code page 437) has no such character";
// RefuseKey for a letter of the PC character set above 127 that a text field
// takes only with accents on: the first time in the run, the note names the
// option that turns them on.
void RefuseLetterWithoutAccents(int key);
inline constexpr const char* kAccentsNote =
    "Accented letters need the --accents option (or VORNFORMS_ACCENTS=1)";

// 1 when some placeholder position of `picture` holds a non-blank character
// of `text` (compared while both strings last); else 0.
int FieldHasData(const char* text, const char* picture);

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

// Formats the number buffer `text` through the numeric `picture` into
// `output` (room for strlen(picture) + 1). Returns 1 when the number fills
// every integer position of the picture and its leading digit is not '0'.
// A number that does not fit shows as '*'.
int FormatNumber(char* output, const char* text, const char* picture);

// Right-aligns the number `text` in `buffer` (whose current length is its
// width), keeping exactly `decimals` places (cut, never rounded; no point at
// all for decimals <= 0). Too long a number fills the buffer with '*'.
char* AlignNumber(char* buffer, const char* text, int decimals);

// The conversions of the number-to-text family, each aligned by AlignNumber.
char* FormatInt(char* buffer, int value);                        // "%d"
char* FormatReal(char* buffer, double value, int decimals);      // "%.9lf"
char* FormatRealLong(char* buffer, double value, int decimals);  // "%.16f"

// Number of picture characters after its first decimal point (0: none).
int PictureDecimals(const char* picture);

// Makes the number buffer for a field whose variable is an IntValue (int16_t)
// or RealValue (double) as `flags` say. With a non-empty `picture` the buffer
// is as long as it and `*effectivePicture` is `picture`; otherwise 6 ('#' x 6)
// or 20 ('#' x 20) positions with a generated picture the caller then owns
// (free with delete[] when it differs from `picture`). The buffer is the
// caller's too (delete[]). Returns 0, or -1: out of memory (ErrorCode 1) or
// neither type flag nor picture (ErrorCode untouched).
int MakeNumberBuffer(const void* value, const char* picture, unsigned flags, char** buffer,
                     const char** effectivePicture);

// Puts the number `text` into the number buffer `buffer`, aligned on the
// decimal point: its places after the buffer's point (missing ones '0'), its
// integer digits right-aligned before it (blanks to the left, digits that do
// not fit dropped). Returns 0.
int PutNumberText(char* buffer, const char* text);

// Writes `value` (IntValue or RealValue per `flags`) formatted with
// `picture` (or a generated one) at (row, column) of the current window.
// attribute -1: the window's textAttr, or 0x07 with no window open.
// Returns 0, or -1 when the buffer cannot be made.
int ShowNumber(int row, int column, const void* value, const char* picture, unsigned flags,
               int attribute);
int ShowNumber(int row, int column, const void* value, const char* picture, unsigned flags);

// ---------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------

// The ValidHook of date fields ("mm/dd/yy", '/' or '-' separators). 0 when
// the date is valid or not filled in; otherwise beeps and returns the
// 1-based position for the retry: the first bad position, 1 for the month,
// 4 for the day. `list` is not used.
int CheckDate(char* text, GetList* list);

// 1 when the year (decimal text; below 100 is 19xx, then below 1000 is 2xxx)
// is a leap year.
int IsLeapYear(const char* yearText);

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

int AllBlank(const char* text);  // 1 when every character is a blank (also "")
void BlankText(char* text);      // every character becomes a blank
using platform::TrimRight;       // removes trailing blanks in place
// A new text (delete[]) as long as `text`, of `character` ('x' for NUL), or
// nullptr with ErrorCode 1.
char* MakePicture(const char* text, char character);

}  // namespace entry
