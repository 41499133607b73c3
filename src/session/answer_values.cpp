// Answers to and from outside text (see answer_values.h).
#include "session/answer_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "entry/picture.h"
#include "formula/formula.h"
#include "transfer/cp437_text.h"

namespace session {
namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool IsNumericPicture(const char* picture) {
  return picture != nullptr && std::strchr(picture, '#') != nullptr;
}

const char* WhatGoesUnder(int placeholder) {
  switch (placeholder) {
    case '9':
      return "a digit";
    case 'A':
    case 'a':
      return "a letter";
    default:
      return "a character";
  }
}

// Values and pictures are CP437 here; messages go out as UTF-8, the CSV's own,
// and no longer than a line.
std::string Quoted(std::string_view text) {
  if (text.size() <= kMostQuotedChars) return "\"" + transfer::Cp437ToUtf8(text) + "\"";
  return "\"" + transfer::Cp437ToUtf8(text.substr(0, kMostQuotedChars)) + "...\"";
}

// A picture is the prompt file's own, never longer than a line.
std::string QuotedWhole(std::string_view text) {
  return "\"" + transfer::Cp437ToUtf8(text) + "\"";
}

// The places of a picture: every position that is not a literal.
bool IsPlace(const char* picture, size_t i) {
  return entry::IsPlaceholder(static_cast<unsigned char>(picture[i])) != 0;
}

bool TypeNumber(entry::GetField& field, std::string_view value, std::string& reason) {
  const char* picture = field.effectivePicture;
  std::string text = Trim(value);
  if (text.empty()) return true;
  const bool sign = std::strchr(picture, '-') != nullptr;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (!digits.empty() && digits.front() == '-') {
    if (!sign) {
      reason = Quoted(text) + ": the field takes no negative number";
      return false;
    }
    digits.remove_prefix(1);
  }
  const size_t point = digits.find(entry::kDecimalPoint);
  const std::string_view whole = digits.substr(0, point);
  const std::string_view places =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  const auto allDigits = [](std::string_view part) {
    for (char c : part) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (digits.empty() || !allDigits(whole) || !allDigits(places) ||
      (whole.empty() && places.empty())) {
    reason = Quoted(text) + " is not a number";
    return false;
  }
  const char* picturePoint = std::strchr(picture, entry::kDecimalPoint);
  const size_t wholePlaces =
      picturePoint != nullptr ? static_cast<size_t>(picturePoint - picture) : std::strlen(picture);
  const size_t decimals = static_cast<size_t>(entry::PictureDecimals(picture));
  if (whole.size() > wholePlaces) {
    reason = Quoted(text) + " has more than the field's " + std::to_string(wholePlaces) +
             " places before the point";
    return false;
  }
  if (places.size() > decimals) {
    reason = Quoted(text) + (decimals == 0 ? " has decimals; the field takes none"
                                           : " has more than the field's " +
                                                 std::to_string(decimals) + " decimals");
    return false;
  }
  std::string number = text.front() == '+' ? text.substr(1) : text;
  entry::PutNumberText(field.buffer, number.c_str());
  return true;
}

// `end` becomes the position after the last one the value gave.
bool TypeText(entry::GetField& field, std::string_view value, std::string& reason, size_t& end) {
  const char* picture = field.effectivePicture;
  const size_t length = std::min<size_t>(std::strlen(picture), field.bufferLength);
  // The value may give the positions of the field from the first on, its
  // literals included ("111-22-3333", or "AB-" as a partly filled answer
  // of "AA-AA" is exported without its trailing blanks), or only what is
  // typed at the places ("111223333").
  bool whole = value.size() <= length;
  for (size_t i = 0; whole && i < length; ++i) {
    const char given = i < value.size() ? value[i] : ' ';
    if (!IsPlace(picture, i) && given != picture[i]) whole = false;
  }
  size_t place = 0;
  for (size_t k = 0; k < value.size(); ++k) {
    if (whole) {
      place = k;
      if (!IsPlace(picture, place)) continue;
    } else {
      while (place < length && !IsPlace(picture, place)) ++place;
      if (place >= length) {
        reason = Quoted(value) + " is longer than the field's picture " + QuotedWhole(picture) +
                 " has places";
        return false;
      }
    }
    const unsigned char c = static_cast<unsigned char>(value[k]);
    const int placeholder = static_cast<unsigned char>(picture[place]);
    if (c != ' ') {
      if (!entry::AcceptsChar(c, placeholder)) {
        reason = "character " + std::to_string(k + 1) + " of " + Quoted(value) +
                 " cannot be typed under the picture " + QuotedWhole(picture) + ": " +
                 WhatGoesUnder(placeholder) + " goes there";
        if (c > 127 && !entry::Accents() && entry::IsExtendedLetter(c) &&
            std::strchr("AaXx", placeholder) != nullptr)
          reason += " (letters beyond ASCII need --accents)";
        return false;
      }
      field.buffer[place] =
          static_cast<char>(placeholder == 'X' || placeholder == 'A' ? entry::UpperCaseChar(c) : c);
    }
    ++place;
  }
  end = whole ? value.size() : place;
  return true;
}

// The places of `picture` that `text` fills and leaves empty.
struct PlaceCount {
  size_t filled = 0;
  size_t places = 0;
};
PlaceCount CountPlaces(std::string_view text, const char* picture) {
  PlaceCount count;
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (!IsPlace(picture, i)) continue;
    ++count.places;
    if (i < text.size() && text[i] != ' ') ++count.filled;
  }
  return count;
}

// The characters at the places of the buffer moved to the last places, in
// their order, and zeros in the places before them.
void FillWithZeros(char* buffer, const char* picture) {
  std::string digits;
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (IsPlace(picture, i) && buffer[i] != ' ') digits += buffer[i];
  }
  size_t left = CountPlaces("", picture).places - digits.size();
  size_t next = 0;
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (!IsPlace(picture, i)) continue;
    buffer[i] = left > 0 ? '0' : digits[next++];
    if (left > 0) --left;
  }
}

// The position of the last place of a picture whose places are all digit
// places; npos for any other picture.
size_t LastDigitPlace(const char* picture) {
  if (picture == nullptr) return std::string_view::npos;
  size_t last = std::string_view::npos;
  for (size_t i = 0; picture[i] != '\0'; ++i) {
    if (picture[i] == '#') return std::string_view::npos;  // a number, aligned on the right
    if (!IsPlace(picture, i)) continue;
    if (picture[i] != '9') return std::string_view::npos;
    last = i;
  }
  return last;
}

// The field drawn, or only its buffer made what drawing makes it.
void Show(entry::GetField& field, bool show) {
  if (show) {
    entry::ShowField(&field, field.window, field.normalAttribute, 0);
  } else {
    entry::SettleFieldBuffer(&field);
  }
}

}  // namespace

bool LostLeadingZeros(std::string_view text, const char* picture) {
  const size_t last = LastDigitPlace(picture);
  if (last == std::string_view::npos) return false;
  const bool lastEmpty = last >= text.size() || text[last] == ' ';
  return lastEmpty && CountPlaces(text, picture).filled > 0;
}

std::string AnswerText(const prompts::PromptRecord& prompt) {
  const char* text = prompt.textValue;
  if (prompt.picture != nullptr && !entry::FieldHasData(text, prompt.picture)) return "";
  if (IsNumericPicture(prompt.picture)) return Trim(text);
  // Cut short, it would read as a value that lost its leading zeros.
  if (LostLeadingZeros(text, prompt.picture))
    return std::string(text, std::min(std::strlen(text), std::strlen(prompt.picture)));
  return TrimRight(text);
}

std::string FormulaText(const prompts::PromptRecord& prompt) {
  // The error value is a number of 309 digits, which no slot holds: the
  // printed form shows its slot full of stars, and so does the export.
  if (std::fabs(prompt.numberValue) >= formula::kErrorValue)
    return std::string(std::max<size_t>(prompt.width, 1), '*');
  // The digits printf's "%.*f" gives, without its format parsing.
  char text[400];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, prompt.numberValue, std::chars_format::fixed,
                    static_cast<int>(prompt.decimals));
  if (end.ec != std::errc()) {
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(prompt.decimals), prompt.numberValue);
    return text;
  }
  return std::string(text, end.ptr);
}

std::string ShortenedText(std::string_view utf8) {
  size_t at = 0;
  for (size_t chars = 0; at < utf8.size(); ++at) {
    // A character starts at every byte that does not continue one.
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && chars++ == kMostQuotedChars) {
      return std::string(utf8.substr(0, at)) + "...";
    }
  }
  return std::string(utf8);
}

void ClearAnswer(entry::GetField& field, bool show) {
  if (field.buffer == nullptr) return;
  size_t width = field.effectivePicture ? std::strlen(field.effectivePicture) : field.bufferLength;
  if (width > field.bufferLength) width = field.bufferLength;
  // As Clear does it: a buffer longer than its picture keeps the rest.
  const size_t old = std::strlen(field.buffer);
  std::memset(field.buffer, ' ', width);
  if (old <= width) field.buffer[width] = '\0';
  Show(field, show);
}

bool TypeAnswer(entry::GetField& field, std::string_view value, std::string& reason, bool zeroFill,
                bool show) {
  ClearAnswer(field, show);
  if (field.buffer == nullptr || field.effectivePicture == nullptr) {
    reason = "the field has no edit buffer";
    return false;
  }
  size_t end = 0;
  const bool typed =
      field.numeric ? TypeNumber(field, value, reason) : TypeText(field, value, reason, end);
  if (!typed) {
    ClearAnswer(field, show);
    return false;
  }
  // A value that gives its places blank up to the last is meant so; one
  // that stops before the last place has lost something at its front.
  const size_t last = LastDigitPlace(field.effectivePicture);
  if (!field.numeric && last != std::string_view::npos && end <= last &&
      LostLeadingZeros(field.buffer, field.effectivePicture)) {
    if (!zeroFill) {
      const PlaceCount count = CountPlaces(field.buffer, field.effectivePicture);
      reason = Quoted(value) + " fills " + std::to_string(count.filled) + " of the " +
               std::to_string(count.places) + " digit places of " + Quoted(field.effectivePicture) +
               ": its leading zeros were probably lost (a spreadsheet drops them); give the "
               "value with them, or import with --zero-fill to put them back";
      ClearAnswer(field, show);
      return false;
    }
    FillWithZeros(field.buffer, field.effectivePicture);
  }
  Show(field, show);
  if (field.validHook != nullptr && field.validHook(field.buffer, nullptr) != 0) {
    reason = Quoted(Trim(value)) + " is not a valid date (MM/DD/YY)";
    ClearAnswer(field, show);
    return false;
  }
  return true;
}

}  // namespace session
