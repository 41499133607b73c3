// One answer between the data-entry fields and the text another program
// keeps: the value an answer is exported as, and a value put into a field as
// the user would type it, checked as the field's editor and valid hook check
// typed keys. Texts here are in the PC character set (CP437).
#pragma once

#include <string>
#include <string_view>

#include "entry/get_field.h"
#include "prompts/prompt_record.h"

namespace session {

// The answer a screen prompt holds in its textValue (as a response file
// line fills it): "" when no placeholder holds a character, a number without
// the blanks that align it, any other text without its trailing blanks but
// one that LostLeadingZeros would take for a value cut short.
std::string AnswerText(const prompts::PromptRecord& prompt);

// A formula field's value, computed as printing computes it (the caller has
// run Recalculate), with the field's decimals; the error value as the stars
// the printed form shows for it (one without a slot).
std::string FormulaText(const prompts::PromptRecord& prompt);

// Fills the field's edit buffer with `value` as typing it would: a text
// field's characters go to its placeholders in order, the literals passed
// over (or the value gives every position, literals included); a blank
// leaves its place empty; letters are upper-cased under X and A. A number
// takes a sign only when its picture has one, no more integer digits or
// decimals than the picture has places. The field's valid hook (the date
// check) then judges the text. False with the reason; the buffer is then
// as Clear leaves it.
//
// A value that stops before the last place of a digits-only picture and
// leaves it as LostLeadingZeros says is refused, or with `zeroFill` moved
// to the picture's end with zeros before it.
//
// With `show` false the field is not drawn: a command that nobody watches
// (the import) needs only the checks.
bool TypeAnswer(entry::GetField& field, std::string_view value, std::string& reason,
                bool zeroFill = false, bool show = true);

// Whether `text`, as a field of `picture` holds it, has a character at some
// place of a picture whose places are all digit places (9: a member number,
// a ZIP code, a telephone or social security number, a date) and its last
// place empty. Typed from the left, that is what is left of a value whose
// leading zeros were taken off, as a spreadsheet takes them off 01001.
bool LostLeadingZeros(std::string_view text, const char* picture);

// A text of the CSV (UTF-8) as a message quotes it: at most
// kMostQuotedChars characters, and "..." when there were more.
constexpr size_t kMostQuotedChars = 40;
std::string ShortenedText(std::string_view utf8);

// Empties the field as Clear does; drawn unless `show` is false.
void ClearAnswer(entry::GetField& field, bool show = true);

}  // namespace session
