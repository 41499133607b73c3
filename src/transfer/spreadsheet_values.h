// Values as spreadsheets and people write them, brought to the form in which
// a field is typed: a telephone number with other separators than its
// picture's, a date in the spreadsheet's or the ISO order. What comes out is
// still typed into the field and judged by its own checks; these only say
// how a value lines up with the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace transfer {

// For a picture whose places are all digit places ('9', as telephone, ZIP
// and social security numbers have): the value's digits, when they are as
// many as the picture has places and everything else in the value is a
// separator (blanks, - . / and parentheses). "763-555-0101" gives
// "7635550101" for "(999) 999-9999". Nothing for any other value or picture.
std::optional<std::string> DigitsForPicture(std::string_view value, std::string_view picture);

// A date written M/D/YY, MM/DD/YYYY (a month and day of one or two digits,
// a year of two or four) or YYYY-MM-DD, as a date field holds it: MM/DD/YY.
// Nothing for any other text, which the field's own check then judges.
std::optional<std::string> DateAsField(std::string_view value);

// Whether `text` is a number as JSON writes one: an optional minus, digits
// without a leading zero, an optional fraction and exponent.
bool IsJsonNumber(std::string_view text);

}  // namespace transfer
