// The prompt records and the tables that find them: one record per prompt of
// the prompt file, the 26 x 200 field table by name, and the screen order of
// the prompts that get a line on the data-entry screen.
#pragma once

#include <cstdint>

namespace entry {
struct GetField;
}

namespace prompts {

enum PromptKind : uint8_t {
  kText = 1,
  kDate = 2,
  kNumber = 3,
  kFormula = 4,
  kTelephone = 5,
  kZip = 7,
  kSocialSecurity = 8,
};

constexpr int kLetters = 26;
constexpr int kNumbers = 200;
constexpr int kTextValueSize = 81;  // 80 characters and the terminating zero
constexpr int kLabelSize = 17;      // 16 characters and the terminating zero
constexpr int kPromptOrderRoom = 300;

struct PromptRecord {
  char textValue[kTextValueSize] = {};
  char* picture = nullptr;  // owned, or none
  char label[kLabelSize] = {};
  char* message = nullptr;  // owned, or none
  uint8_t kind = kText;
  double numberValue = 0.0;
  uint8_t width = 0;
  uint8_t decimals = 0;
  int8_t letterIndex = 0;
  uint8_t numberIndex = 0;
  entry::GetField* getField = nullptr;
  PromptRecord* dependsOn = nullptr;
  char* condition = nullptr;  // owned; none (nullptr) and empty ("") differ
  char* printerPrefix = nullptr;
  char* printerSuffix = nullptr;
};

// Process-wide prompt definitions.
struct PromptState {
  PromptRecord* fieldTable[kLetters][kNumbers] = {};
  PromptRecord* promptOrder[kPromptOrderRoom] = {};
  uint8_t promptsOnScreen = 0;
  unsigned lineCounter = 0;  // lines read from the file being loaded
};
extern PromptState gPrompts;

}  // namespace prompts
