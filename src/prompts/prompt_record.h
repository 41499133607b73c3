// The prompt records and the tables that find them: one record per prompt of
// the prompt file, the 26 x 200 field table by name, and the screen order of
// the prompts that get a line on the data-entry screen.
//
// Owned texts (picture, message, condition, printerPrefix, printerSuffix) are
// heap copies made with OwnText (or strdup/malloc) and are freed with free()
// when the record is released. Code that replaces one frees the old text first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "prompts/prompt_kind.h"

namespace prompts {

constexpr int kLetters = formula::kFieldLetters;
constexpr int kNumbers = formula::kFieldNumbers;
constexpr int kTextValueSize = 81;  // 80 characters and the terminating zero
constexpr int kLabelSize = 17;      // 16 characters and the terminating zero
constexpr int kTitleSize = 81;      // a title line: 80 characters and the zero
constexpr int kLineSize = 133;      // any other line: 132 characters and the zero
constexpr int kPromptOrderRoom = 300;
constexpr int kMostPromptsOnScreen = 255;  // promptsOnScreen is 8 bits wide

struct PromptRecord {
  char textValue[kTextValueSize] = {};
  char* picture = nullptr;  // owned, or none
  char label[kLabelSize] = {};
  char* message = nullptr;  // owned, or none
  PromptKind kind = kText;
  double numberValue = 0.0;
  uint8_t width = 0;
  uint8_t decimals = 0;
  int8_t letterIndex = 0;
  uint8_t numberIndex = 0;
  int16_t screenLine = -1;  // its place in the screen order, -1 when it has none
  PromptRecord* dependsOn = nullptr;
  char* condition = nullptr;      // owned; none (nullptr) and empty ("") differ
  char* printerPrefix = nullptr;  // owned, or none
  char* printerSuffix = nullptr;  // owned, or none
  // A formula field's formula, compiled from textValue when it was loaded.
  formula::CompiledFormula compiled;

  PromptRecord() = default;
  PromptRecord(const PromptRecord&) = delete;
  PromptRecord& operator=(const PromptRecord&) = delete;
  ~PromptRecord();  // frees the owned texts
};

// A heap copy of `text` with its terminating zero, to be freed with free().
// Null when no memory is left.
char* OwnText(std::string_view text);

// Process-wide prompt definitions.
struct PromptState {
  // The record of each field name; an entry is empty or holds one record.
  PromptRecord* fieldTable[kLetters][kNumbers] = {};
  // The prompts with a screen line, in file order; promptsOnScreen are used.
  PromptRecord* promptOrder[kPromptOrderRoom] = {};
  uint8_t promptsOnScreen = 0;

  // The title line of the prompt file. The shell shows it on its status
  // line; it stays here, where the loader put it.
  char promptTitle[kTitleSize] = {};

  // Every record made since the last release, each once. A field defined
  // twice leaves its earlier record out of the field table (and a formula
  // field out of the screen order too), yet other records may still point at
  // it through dependsOn, so records are owned here and freed only together.
  std::vector<std::unique_ptr<PromptRecord>> records;

  // What Recalculate walks, made from the field table by LinkFormulas: the
  // number fields and the formula fields in table order, each formula linked
  // to the records it reads. Entering a record or releasing them all makes
  // it out of date (linked false), and the next Recalculate makes it again.
  std::vector<PromptRecord*> numberFields;
  std::vector<PromptRecord*> formulaFields;
  formula::FormulaSequence formulas;  // of formulaFields, in that order
  bool linked = false;

  // Counts every change of the field table (an entry made, all released),
  // so that what is made from the table can tell that it is out of date.
  uint64_t tableChanges = 0;
};
extern PromptState gPrompts;

// Makes a record with every member at its initial value, owned by the prompt
// state (freed by ReleasePrompts). Null when no memory is left.
PromptRecord* CreatePromptRecord();

// Enters `record` in the field table under its letterIndex and numberIndex;
// an entry that already holds a record is overwritten (that record stays
// owned and alive until ReleasePrompts).
void EnterInFieldTable(PromptRecord* record);

// Appends `record` to the screen order and gives it its screenLine. False
// (nothing changed) when the order already holds kMostPromptsOnScreen prompts.
bool AppendToPromptOrder(PromptRecord* record);

// The record of a field, or null when none is defined (or the indexes are
// out of range).
PromptRecord* FindField(int letterIndex, int numberIndex);

// The changes other folders ask of a record; only these write it from outside
// the prompts. The texts are copied; when no memory is left for a copy the
// record keeps what it had and the answer is false.
void SetSlotWidth(PromptRecord* record, int width);  // the form's first slot of the field
bool SetPicture(PromptRecord* record, std::string_view picture);
bool SetPrinterPrefix(PromptRecord* record, std::string_view text);
bool SetPrinterSuffix(PromptRecord* record, std::string_view text);
// Fills the answer with `length` blanks (cut to what textValue holds): the
// empty answer a data-entry field edits in place.
void BlankAnswer(PromptRecord* record, int length);

// Frees every record with the texts it owns, empties every field table
// entry and the screen order, and sets promptsOnScreen to 0.
void ReleasePrompts();

// For tests: ReleasePrompts, and the title back to its start value.
void ResetPromptState();

}  // namespace prompts
