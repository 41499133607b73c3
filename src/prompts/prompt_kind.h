// The kinds of prompt and what each one brings: its letter on the type line
// of a prompt file, the picture that letter gives, the names the export and
// the file check give it, and the check run when its field is left.
//
// The codes are those the records have always carried (6 is unused). Every
// fact of a kind is in KindFacts; a switch on PromptKind names every kind and
// has no default, so a kind added here and left out of one does not compile.
#pragma once

#include <cstdint>

namespace prompts {

enum class PromptKind : uint8_t {
  kText = 1,
  kDate = 2,
  kNumber = 3,
  kFormula = 4,
  kTelephone = 5,
  kZip = 7,
  kSocialSecurity = 8,
};
using enum PromptKind;

struct PromptKindFacts {
  char typeLetter = 0;                   // upper case; the loader takes either case; 0: none
  const char* defaultPicture = nullptr;  // what the type letter gives, or none
  const char* exportName = nullptr;      // the "kind" of an exported field; null: no kind
  const char* checkName = nullptr;       // how a warning of the file check names it
  bool checksDate = false;               // leaving the field checks the date in it
};

// The facts of `kind`; all members empty for a code that names no kind.
constexpr PromptKindFacts KindFacts(PromptKind kind) {
  switch (kind) {
    case kText:
      return {0, nullptr, "text", "text", false};
    case kDate:
      return {'D', "99/99/99", "date", "date", true};
    case kNumber:
      return {0, nullptr, "number", "number", false};
    case kFormula:
      return {0, nullptr, "formula", "formula", false};
    case kTelephone:
      return {'P', "(999) 999-9999", "telephone", "telephone", false};
    case kZip:
      return {'Z', "99999", "zip", "ZIP code", false};
    case kSocialSecurity:
      return {'S', "999-99-9999", "ssn", "social security", false};
  }
  return {};
}

// The kind of each letter A-Z on a type line, made from KindFacts once.
struct TypeLetterKinds {
  PromptKind ofLetter[26] = {};
};
constexpr TypeLetterKinds MakeTypeLetterKinds() {
  TypeLetterKinds table;
  for (PromptKind& kind : table.ofLetter) kind = kText;
  for (int code = 0; code <= UINT8_MAX; ++code) {
    const char letter = KindFacts(static_cast<PromptKind>(code)).typeLetter;
    if (letter >= 'A' && letter <= 'Z')
      table.ofLetter[letter - 'A'] = static_cast<PromptKind>(code);
  }
  return table;
}
inline constexpr TypeLetterKinds kTypeLetterKinds = MakeTypeLetterKinds();

// The kind a type line starting with `letter` (either case) gives: text for
// a character that names no kind.
constexpr PromptKind KindOfTypeLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') return kTypeLetterKinds.ofLetter[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kTypeLetterKinds.ofLetter[letter - 'A'];
  return kText;
}

}  // namespace prompts
