// The one instance of the prompt definitions, and the operations that make,
// enter and release prompt records.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "prompts/prompt_record.h"

namespace prompts {

// Holds the shared prompt state and manages the lifetime of its records. A record is created into
// the owning list first, then entered under its name, and appended to the screen order if it gets
// a line. The field table and the order hold plain pointers into that list, so a release has to
// empty them along with it. Changes to the table also mark the formula links stale.
PromptState gPrompts;

PromptRecord::~PromptRecord() {
  std::free(picture);
  std::free(message);
  std::free(condition);
  std::free(printerPrefix);
  std::free(printerSuffix);
}

char* OwnText(std::string_view text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

PromptRecord* CreatePromptRecord() {
  std::unique_ptr<PromptRecord> record(new (std::nothrow) PromptRecord);
  if (record == nullptr) return nullptr;
  try {
    // If growing the list throws, the unique_ptr still owns the record and frees it on return.
    gPrompts.records.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return gPrompts.records.back().get();
}

void EnterInFieldTable(PromptRecord* record) {
  gPrompts.fieldTable[record->letterIndex][record->numberIndex] = record;
  gPrompts.linked = false;
  ++gPrompts.tableChanges;
}

bool AppendToPromptOrder(PromptRecord* record) {
  if (gPrompts.promptsOnScreen >= kMostPromptsOnScreen) return false;
  // Places count from 0: the first prompt gets 0, the 255th gets 254, and the count then stands at
  // 255.
  record->screenLine = gPrompts.promptsOnScreen;
  gPrompts.promptOrder[gPrompts.promptsOnScreen++] = record;
  return true;
}

PromptRecord* FindField(int letterIndex, int numberIndex) {
  if (letterIndex < 0 || letterIndex >= kLetters || numberIndex < 0 || numberIndex >= kNumbers) {
    return nullptr;
  }
  return gPrompts.fieldTable[letterIndex][numberIndex];
}

namespace {

bool ReplaceText(char*& owned, std::string_view text) {
  // Copying before freeing keeps the old text on failure, and lets `text` be a view into the old
  // text itself.
  char* copy = OwnText(text);
  if (copy == nullptr) return false;
  std::free(owned);
  owned = copy;
  return true;
}

}  // namespace

void SetSlotWidth(PromptRecord* record, int width) {
  record->width = static_cast<uint8_t>(width);
}

bool SetPicture(PromptRecord* record, std::string_view picture) {
  return ReplaceText(record->picture, picture);
}

bool SetPrinterPrefix(PromptRecord* record, std::string_view text) {
  return ReplaceText(record->printerPrefix, text);
}

bool SetPrinterSuffix(PromptRecord* record, std::string_view text) {
  return ReplaceText(record->printerSuffix, text);
}

void BlankAnswer(PromptRecord* record, int length) {
  // A length of -5 gives an empty answer; 200 gives 80 blanks with the zero at index 80.
  length = std::clamp(length, 0, kTextValueSize - 1);
  std::memset(record->textValue, ' ', static_cast<size_t>(length));
  record->textValue[length] = '\0';
}

void ReleasePrompts() {
  gPrompts.linked = false;
  ++gPrompts.tableChanges;
  gPrompts.numberFields.clear();
  gPrompts.formulaFields.clear();
  gPrompts.formulas.Clear();
  gPrompts.records.clear();
  std::memset(gPrompts.fieldTable, 0, sizeof gPrompts.fieldTable);
  std::memset(gPrompts.promptOrder, 0, sizeof gPrompts.promptOrder);
  gPrompts.promptsOnScreen = 0;
}

void ResetPromptState() {
  ReleasePrompts();
  std::memset(gPrompts.promptTitle, 0, sizeof gPrompts.promptTitle);
}

}  // namespace prompts
