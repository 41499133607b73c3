// Loading a prompt file: the title, then per prompt a name line (field name,
// optional condition, prompt text), a type line (kind, picture, decimals or
// formula) and a message line. The first error stops the load.
#include "prompts/prompt_loader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "formula/formula.h"
#include "platform/line_reader.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "prompts/field_name.h"
#include "prompts/prompt_record.h"
#include "prompts/recalculate.h"

namespace prompts {
namespace {

constexpr int kMessageSize = 133;  // the shell's message buffer

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
using platform::IsDigit;

// Blanks only: a tab at either end stays part of the text.
char* TrimBlanks(char* text) {
  while (*text == ' ') ++text;
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  text[length] = '\0';
  return text;
}

// `text` cut to what `size` bytes hold with the zero, as snprintf("%s")
// would store it, without the cost of formatting.
void CopyCut(char* dest, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = 0;
  while (n + 1 < size && text[n] != '\0') {
    dest[n] = text[n];
    ++n;
  }
  dest[n] = '\0';
}

class Loader {
 public:
  Loader(const char* fileName, LoadReport* report) : fileName_(fileName), report_(report) {}

  bool Run();
  // Why the load stopped, when it did without a report.
  const platform::Status& failure() const { return failure_; }

 private:
  // An error found on `line` (0: the whole file). A fatal one ends the load
  // even when a report asks to go on.
  bool Fail(bool fatal, unsigned line, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Ends the load: the file closed, every record released.
  bool Stop();
  // After an error in a prompt, the rest of its three lines.
  void SkipLines(int n) {
    for (int i = 0; i < n && ReadLine(line_, kLineSize); ++i) {
    }
  }
  PromptDefinition* Definition() {
    return report_ != nullptr && !report_->prompts.empty() ? &report_->prompts.back() : nullptr;
  }
  bool ReadLine(char* buffer, int capacity) { return reader_.ReadLine(buffer, capacity); }
  bool ParseNameLine(PromptRecord* record);
  bool ParseTypeLine(PromptRecord* record);
  bool TakeMessage(PromptRecord* record);
  char Letter(const PromptRecord* record) const {
    return static_cast<char>(record->letterIndex + 'A');
  }
  int Number(const PromptRecord* record) const { return record->numberIndex + 1; }

  const char* fileName_;
  LoadReport* report_;
  platform::Status failure_;
  bool stopped_ = false;
  platform::DosFile file_;
  platform::LineReader reader_{file_};
  char line_[kLineSize] = {};
};

bool Loader::Fail(bool fatal, unsigned line, const char* format, ...) {
  char text[kMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (report_ != nullptr) {
    report_->errors.push_back(LoadProblem{line, text});
    stopped_ = stopped_ || fatal;
    return false;
  }
  failure_ = platform::Status::FileError(text, fileName_, line);
  return Stop();
}

bool Loader::Stop() {
  stopped_ = true;
  (void)file_.Close();  // the load has failed already; a file only read loses nothing
  ReleasePrompts();
  return false;
}

bool Loader::Run() {
  if (!file_.OpenRead(fileName_, platform::DosMode::Text)) {
    if (!platform::DosNameExists(fileName_))
      return Fail(true, 0, "The prompt File %s does not exist", fileName_);
    // A directory, a named pipe, a file of another user's: why it cannot be.
    return Fail(true, 0, "The prompt File %s cannot be read: %s", fileName_, file_.Error().c_str());
  }
  if (!ReadLine(gPrompts.promptTitle, kTitleSize)) {
    return Fail(true, 0, "The Prompt File %s is empty", fileName_);
  }
  while (!stopped_) {
    if (!ReadLine(line_, kLineSize)) break;
    PromptRecord* record = CreatePromptRecord();
    if (record == nullptr) {
      Fail(true, reader_.LineCount(), "Too many prompts in %s", fileName_);
      break;
    }
    const unsigned nameLine = reader_.LineCount();
    if (report_ != nullptr) report_->prompts.push_back(PromptDefinition{record, nameLine});
    if (!ParseNameLine(record)) {
      if (stopped_) break;
      SkipLines(2);
      continue;
    }

    if (!ReadLine(line_, kLineSize)) {
      Fail(true, nameLine, "On line %u of %s, no type specified for Field %c,%d", nameLine,
           fileName_, Letter(record), Number(record));
      break;
    }
    if (PromptDefinition* definition = Definition()) {
      definition->typeLine = reader_.LineCount();
      definition->typeText = TrimBlanks(line_);
    }
    if (!ParseTypeLine(record)) {
      if (stopped_) break;
      SkipLines(1);
      continue;
    }
    if (PromptDefinition* definition = Definition()) definition->loaded = true;
    if (record->kind != kFormula) {
      AppendToPromptOrder(record);  // room was checked with the type line
      platform::PadToWidth(record->textValue, kTextValueSize - 1);
    }

    if (!ReadLine(line_, kLineSize)) break;
    TakeMessage(record);
  }
  if (report_ == nullptr && stopped_) return false;  // closed and released by Fail
  (void)file_.Close();                               // read to its end: closing it loses nothing
  // Every formula was compiled as it was read; now that the table is
  // complete, each is pointed at the fields it names.
  LinkFormulas();
  return report_ == nullptr || report_->errors.empty();
}

bool Loader::ParseNameLine(PromptRecord* record) {
  int letter = -1;
  int number = -1;
  const char* rest = ScanFieldName(line_, letter, number);
  if (letter < 0 || number < 0) {
    return Fail(false, reader_.LineCount(), "Invalid Field Name on line %u of Prompt File %s",
                reader_.LineCount(), fileName_);
  }
  record->letterIndex = static_cast<int8_t>(letter);
  record->numberIndex = static_cast<uint8_t>(number);
  EnterInFieldTable(record);

  // The entry is made before the condition is read, so a prompt may depend
  // on its own answer; a name not defined yet gives no dependsOn but is
  // taken out of the prompt text all the same.
  const char* text = rest;
  int onLetter = -1;
  int onNumber = -1;
  const char* afterName = ScanFieldName(rest, onLetter, onNumber);
  if (PromptDefinition* definition = Definition(); definition && onNumber >= 0) {
    definition->conditionLetter = onLetter;
    definition->conditionNumber = onNumber;
  }
  if (onLetter >= 0 && onNumber >= 0) {
    record->dependsOn = gPrompts.fieldTable[onLetter][onNumber];
    text = afterName;
    // The first "=" anywhere after the field's own name, prompt text included.
    const char* equals = std::strchr(rest, '=');
    if (equals != nullptr && equals[1] != '\0') {
      if (IsWhite(equals[1])) {
        record->condition = OwnText("");
      } else {
        const char* start = equals + 1;
        const char* end = start;
        while (*end != '\0' && !IsWhite(*end)) ++end;
        record->condition = OwnText(std::string_view(start, end - start));
        text = end;
        while (IsWhite(*text)) ++text;
      }
      if (record->condition == nullptr) {
        return Fail(true, reader_.LineCount(), "Too many prompts in %s", fileName_);
      }
    }
  }
  // Longer prompt texts are cut to what the label holds.
  if (PromptDefinition* definition = Definition()) definition->textLength = std::strlen(text);
  CopyCut(record->label, kLabelSize, text);
  return true;
}

bool Loader::ParseTypeLine(PromptRecord* record) {
  const unsigned typeLine = reader_.LineCount();
  char* type = TrimBlanks(line_);
  const char first = type[0];
  if (IsDigit(first)) {
    record->kind = kNumber;
    unsigned decimals = 0;
    for (const char* p = type; IsDigit(*p); ++p) decimals = (decimals * 10 + (*p - '0')) % 256;
    record->decimals = static_cast<uint8_t>(decimals);
  } else if (first == '=') {
    char* text = type + 1;
    // The parser reads no more than 79 characters; a longer formula would
    // be stored cut, so it is refused as invalid.
    int status = formula::kFormulaInvalid;
    if (std::strlen(text) <= static_cast<size_t>(formula::kMostFormulaChars)) {
      status = record->compiled.Compile(text);
    }
    if (status == formula::kFormulaTooDeep) {
      // The program ends on it with its own line and no dialog; a check
      // reports it there.
      return Fail(false, typeLine, "%s", kParserStackOverflow);
    }
    if (status != formula::kFormulaValid) {
      return Fail(false, typeLine, "The formula for Field %c%d on line %u of %s is invalid",
                  Letter(record), Number(record), typeLine, fileName_);
    }
    CopyCut(record->textValue, kTextValueSize, text);
    record->kind = kFormula;
    record->decimals = 2;
  } else if (first == '"') {
    const char* picture = type + 1;
    size_t length = std::strlen(picture);
    while (length > 0 && picture[length - 1] == '"') --length;
    if (length == 0) {
      return Fail(false, typeLine, "The Picture for Field %c%d on line %u of %s is blank",
                  Letter(record), Number(record), typeLine, fileName_);
    }
    record->picture = OwnText(std::string_view(picture, length));
    if (record->picture == nullptr)
      return Fail(true, typeLine, "Too many prompts in %s", fileName_);
    record->kind = kText;
  } else {
    record->kind = KindOfTypeLetter(first);
    if (const char* picture = KindFacts(record->kind).defaultPicture) {
      record->picture = OwnText(picture);
      if (record->picture == nullptr)
        return Fail(true, typeLine, "Too many prompts in %s", fileName_);
    }
  }
  // The screen order counts in 8 bits: a 256th prompt with a screen line
  // cannot be shown, and is refused rather than wrapping the count.
  if (record->kind != kFormula && gPrompts.promptsOnScreen >= kMostPromptsOnScreen) {
    return Fail(true, typeLine, "Too many prompts in %s", fileName_);
  }
  return true;
}

bool Loader::TakeMessage(PromptRecord* record) {
  const char* text = TrimBlanks(line_);
  if (*text == '\0') return true;
  record->message = OwnText(text);
  if (record->message == nullptr) {
    return Fail(true, reader_.LineCount(), "Too many prompts in %s", fileName_);
  }
  return true;
}

}  // namespace

platform::Status LoadPromptFile(const char* fileName) {
  Loader loader(fileName, nullptr);
  if (loader.Run()) return {};
  return loader.failure();
}

bool IsTooDeep(const platform::Status& status) {
  return !status.ok() && status.message() == kParserStackOverflow;
}

LoadReport CheckPromptFile(const char* fileName) {
  LoadReport report;
  Loader loader(fileName, &report);
  (void)loader.Run();  // its errors are the report's
  return report;
}

}  // namespace prompts
