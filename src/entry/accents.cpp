// Letters beyond ASCII. The PC character set holds accented Latin letters,
// a few Greek ones, ß, æ and ñ above 127; a UTF-8 terminal sends them as
// their code page bytes (or, for a character the code page lacks, as a key
// no field takes). Text fields take them only when the user asks for it.
#include <cstdint>

#include "entry/entry_state.h"
#include "entry/picture.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"

namespace entry {
namespace {

// Every letter of code page 437 above 127 with its capital there (itself
// when it is a capital or the code page has none).
struct ExtendedLetter {
  uint8_t letter;
  uint8_t capital;
};
constexpr ExtendedLetter kLetters[] = {
    {0x80, 0x80},  // Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0x83},  // â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0x85},  // à
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x88, 0x88},  // ê
    {0x89, 0x89},  // ë
    {0x8A, 0x8A},  // è
    {0x8B, 0x8B},  // ï
    {0x8C, 0x8C},  // î
    {0x8D, 0x8D},  // ì
    {0x8E, 0x8E},  // Ä
    {0x8F, 0x8F},  // Å
    {0x90, 0x90},  // É
    {0x91, 0x92},  // æ Æ
    {0x92, 0x92},  // Æ
    {0x93, 0x93},  // ô
    {0x94, 0x99},  // ö Ö
    {0x95, 0x95},  // ò
    {0x96, 0x96},  // û
    {0x97, 0x97},  // ù
    {0x98, 0x98},  // ÿ
    {0x99, 0x99},  // Ö
    {0x9A, 0x9A},  // Ü
    {0x9F, 0x9F},  // ƒ
    {0xA0, 0xA0},  // á
    {0xA1, 0xA1},  // í
    {0xA2, 0xA2},  // ó
    {0xA3, 0xA3},  // ú
    {0xA4, 0xA5},  // ñ Ñ
    {0xA5, 0xA5},  // Ñ
    {0xA6, 0xA6},  // ª
    {0xA7, 0xA7},  // º
    {0xE0, 0xE0},  // α
    {0xE1, 0xE1},  // ß
    {0xE2, 0xE2},  // Γ
    {0xE3, 0xE3},  // π
    {0xE4, 0xE4},  // Σ
    {0xE5, 0xE4},  // σ Σ
    {0xE6, 0xE6},  // µ
    {0xE7, 0xE7},  // τ
    {0xE8, 0xE8},  // Φ
    {0xE9, 0xE9},  // Θ
    {0xEA, 0xEA},  // Ω
    {0xEB, 0xEB},  // δ
    {0xED, 0xE8},  // φ Φ
    {0xEE, 0xEE},  // ε
};

const ExtendedLetter* Find(int character) {
  for (const ExtendedLetter& l : kLetters)
    if (l.letter == character) return &l;
  return nullptr;
}

}  // namespace

bool SetAccents(bool on) {
  const bool previous = Entry().accents;
  Entry().accents = on;
  return previous;
}

bool Accents() {
  return Entry().accents;
}

int IsExtendedLetter(int character) {
  return Find(character) != nullptr;
}

int UpperCaseChar(int character) {
  if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
  const ExtendedLetter* l = Find(character);
  return l != nullptr ? l->capital : character;
}

void RefuseKey(int key) {
  screen::Beep();
  EntryState& state = Entry();
  if (key != screen::kKeyNoSuchChar || state.noSuchCharTold) return;
  state.noSuchCharTold = true;
  state.noteOnScreen = true;
  screen::ShowMessage(kNoSuchCharNote, -1);
}

void RefuseLetterWithoutAccents(int key) {
  EntryState& state = Entry();
  if (state.accents || state.accentsTold || IsExtendedLetter(key) == 0) {
    RefuseKey(key);
    return;
  }
  screen::Beep();
  state.accentsTold = true;
  state.noteOnScreen = true;
  screen::ShowMessage(kAccentsNote, -1);
}

}  // namespace entry
