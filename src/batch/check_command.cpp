// The batch check (see check_command.h). The loaders run in their reporting
// mode, so their errors are the program's own messages with the program's
// line numbers; the warnings look at what the loaders built.
#include "batch/check_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "forms/control_file.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "forms/slot_name.h"
#include "formula/lexer.h"
#include "help/help_index.h"
#include "help/help_text_rules.h"
#include "platform/file_names.h"
#include "platform/line_reader.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "prompts/field_name.h"
#include "prompts/load_report.h"
#include "prompts/prompt_kind.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/answer_fields.h"
#include "session/answer_values.h"
#include "session/session_state.h"
#include "transfer/cp437_text.h"

namespace batch {
namespace {

using prompts::PromptRecord;

struct Diagnostic {
  unsigned line = 0;
  bool error = false;
  std::string text;
};

// The problems of each file, the files in the order they were checked.
class Diagnostics {
 public:
  void Add(const std::string& file, unsigned line, bool error, std::string text) {
    auto it =
        std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f.first == file; });
    if (it == files_.end()) it = files_.insert(files_.end(), {file, {}});
    it->second.push_back(Diagnostic{line, error, std::move(text)});
    (error ? errors_ : warnings_)++;
  }
  void Error(const std::string& file, unsigned line, std::string text) {
    Add(file, line, true, std::move(text));
  }
  void Warning(const std::string& file, unsigned line, std::string text) {
    Add(file, line, false, std::move(text));
  }

  // Each file's lines by line number; those of the file as a whole first.
  std::string Text() {
    std::string out;
    for (auto& [file, list] : files_) {
      std::stable_sort(list.begin(), list.end(),
                       [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
      for (const Diagnostic& d : list) {
        out += file + ":";
        if (d.line > 0) out += std::to_string(d.line) + ":";
        out += d.error ? " error: " : " warning: ";
        out += d.text + "\n";
      }
    }
    return out;
  }
  int Status() const {
    return errors_ > 0 ? kCheckErrors : warnings_ > 0 ? kCheckWarnings : kCheckClean;
  }

 private:
  std::vector<std::pair<std::string, std::vector<Diagnostic>>> files_;
  int errors_ = 0;
  int warnings_ = 0;
};

std::string FieldName(int letter, int number) {
  return std::string(1, static_cast<char>('A' + letter)) + std::to_string(number + 1);
}
std::string FieldName(const PromptRecord& record) {
  return FieldName(record.letterIndex, record.numberIndex);
}

// The name a file is found under, for the FILE: of its lines.
std::string OnDisk(const std::string& name) {
  return platform::ResolveDosName(name);
}

// The field table's record is the one forms, formulas and conditions see;
// an earlier definition of the same name is no longer reachable.
bool IsCurrent(const PromptRecord* record) {
  return prompts::FindField(record->letterIndex, record->numberIndex) == record;
}

// Table order, in which Recalculate computes the formulas.
int TableOrder(int letter, int number) {
  return letter * prompts::kNumbers + number;
}

// A question that only decides whether others are asked ("Married?") has
// its purpose without a slot.
bool SteersACondition(const PromptRecord* record) {
  for (const auto& other : prompts::gPrompts.records) {
    if (other->dependsOn == record) return true;
  }
  return false;
}

class Checker {
 public:
  explicit Checker(Diagnostics& d) : d_(d) {}

  void Run(const std::string& programPath);

 private:
  bool CheckPromptFile();
  unsigned SwallowedNameLine(const prompts::LoadProblem& problem) const;
  void CheckPrompts();
  void CheckFormula(const prompts::PromptDefinition& def);
  void CheckFormulaReads(const PromptRecord& formula, unsigned line, int letter, int number,
                         bool inRange);
  void CheckFormFile();
  void CheckControlFile();
  void CheckIndex();
  void CheckResponseFile(const responses::IndexEntry& entry);
  void CheckHelpFiles(const std::string& programPath);

  Diagnostics& d_;
  std::string promptFile_;
  std::string formFile_;
  prompts::LoadReport prompts_;
  bool formRead_ = false;   // the form file could be opened and was not empty
  bool formClean_ = false;  // and had no error: every slot gave its field a width
  std::map<const PromptRecord*, unsigned> lineOf_;  // name lines of the loaded prompts
  unsigned outOfStep_ = 0;  // a name line read as a message: the lines after it are out of step
};

void Checker::Run(const std::string& programPath) {
  promptFile_ = OnDisk(session::gSession.promptFileName);
  formFile_ = OnDisk(session::gSession.formFileName);
  if (CheckPromptFile()) CheckFormFile();
  CheckPrompts();
  CheckIndex();
  CheckHelpFiles(programPath);
}

// A type line that says in a word what its first letter makes: "Date",
// "Phone", "ZIP code", "SSN".
bool NamesItsKind(const std::string& type) {
  static constexpr const char* kWords[] = {"date", "phone",           "phone number",
                                           "zip",  "zip code",        "zipcode",
                                           "ssn",  "social security", "social security number"};
  for (const char* word : kWords)
    if (platform::EqualsNoCase(type, word)) return true;
  return false;
}

// The line of a name line read as a message, when `problem` is the first
// "Invalid Field Name" after it: the message line of the prompt before
// the bad name line starts with a field name and a text, as a name line
// does. 0 otherwise.
unsigned Checker::SwallowedNameLine(const prompts::LoadProblem& problem) const {
  if (problem.message.rfind("Invalid Field Name", 0) != 0) return 0;
  const prompts::PromptDefinition* before = nullptr;
  for (const prompts::PromptDefinition& def : prompts_.prompts) {
    if (def.nameLine >= problem.line) break;
    before = &def;
  }
  if (before == nullptr || !before->loaded || before->typeLine + 2 != problem.line) return 0;
  const char* message = before->record->message;
  if (message == nullptr) return 0;
  int letter = -1;
  int number = -1;
  const char* rest = prompts::ScanFieldName(message, letter, number);
  if (letter < 0 || number < 0 || rest == message) return 0;
  return before->typeLine + 1;
}

bool Checker::CheckPromptFile() {
  prompts_ = prompts::CheckPromptFile(session::gSession.promptFileName.c_str());
  for (const prompts::LoadProblem& p : prompts_.errors) {
    if (outOfStep_ > 0 && p.line > outOfStep_) continue;
    const unsigned swallowed = SwallowedNameLine(p);
    if (swallowed == 0) {
      d_.Error(promptFile_, p.line, p.message);
      continue;
    }
    // One missing line puts every line after it out of step: the errors
    // that follow say nothing more, and the prompts read from there on are
    // not the file's.
    outOfStep_ = swallowed;
    d_.Error(promptFile_, p.line,
             p.message + ": line " + std::to_string(swallowed) +
                 " looks like a name line but was read as the message line of the prompt "
                 "before it; each prompt is three lines (name, type, message), and a missing "
                 "message line puts every line after it out of step (the errors that follow "
                 "are left out)");
  }
  if (outOfStep_ > 0) {
    std::erase_if(prompts_.prompts, [this](const prompts::PromptDefinition& def) {
      return def.nameLine > outOfStep_;
    });
    return false;  // the form's slots would name prompts that were misread
  }
  for (const prompts::PromptDefinition& def : prompts_.prompts) {
    if (def.loaded) lineOf_[def.record] = def.nameLine;
  }
  // Without its prompts every slot of the form would be an error of its own.
  return !prompts_.prompts.empty() ||
         std::none_of(prompts_.errors.begin(), prompts_.errors.end(),
                      [](const prompts::LoadProblem& p) { return p.line == 0; });
}

void Checker::CheckPrompts() {
  std::map<std::pair<int, int>, unsigned> firstDefinition;
  for (const prompts::PromptDefinition& def : prompts_.prompts) {
    if (!def.loaded) continue;
    const PromptRecord& record = *def.record;
    const std::string name = FieldName(record);
    if (def.textLength > prompts::kLabelSize - 1) {
      d_.Warning(promptFile_, def.nameLine,
                 "the prompt text of " + name + " is longer than 16 characters and is cut to \"" +
                     transfer::Cp437ToUtf8(record.label) + "\"");
    }
    auto [it, first] =
        firstDefinition.insert({{record.letterIndex, record.numberIndex}, def.nameLine});
    if (!first) {
      d_.Warning(promptFile_, def.nameLine,
                 "field " + name + " is defined again (first on line " +
                     std::to_string(it->second) +
                     "); forms, formulas and conditions see only the last definition");
    }
    if (def.conditionNumber >= 0) {
      const std::string on = FieldName(def.conditionLetter, def.conditionNumber);
      const PromptRecord* later = prompts::FindField(def.conditionLetter, def.conditionNumber);
      if (record.dependsOn == nullptr && later != nullptr && lineOf_.count(later) > 0) {
        d_.Warning(promptFile_, def.nameLine,
                   "the condition of " + name + " names " + on +
                       ", which is defined only later (line " + std::to_string(lineOf_[later]) +
                       "): the prompt is always asked");
      } else if (record.dependsOn == nullptr) {
        d_.Warning(promptFile_, def.nameLine,
                   "the condition of " + name + " names " + on +
                       ", which is not defined: the prompt is always asked");
      } else if (record.dependsOn->kind == prompts::kFormula) {
        d_.Warning(promptFile_, def.nameLine,
                   "the condition of " + name + " names the formula field " + on +
                       ", which has no answer to look at: the prompt is always asked");
      }
    }
    const std::string& type = def.typeText;
    if (type.size() > 1 && platform::IsLetter(type[0]) && !NamesItsKind(type)) {
      // Only the first letter of a type line counts: "Price" is a P.
      const char letter = platform::ToUpper(type[0]);
      const char* kind = prompts::KindFacts(record.kind).checkName;
      d_.Warning(promptFile_, def.typeLine,
                 "the type line of " + name + " is \"" + transfer::Cp437ToUtf8(type) +
                     "\", read by its first letter: " + std::string(1, letter) + " makes a " +
                     kind + " field (write the letter alone, or a picture in double quotes)");
    }
    if (!IsCurrent(def.record)) continue;
    if (record.kind == prompts::kFormula) {
      CheckFormula(def);
      continue;
    }
    if (!formClean_) continue;
    if (record.kind == prompts::kNumber && record.picture == nullptr) {
      d_.Warning(promptFile_, def.typeLine,
                 "the number field " + name + " has no slot in " + formFile_ +
                     ": it is entered as text, without a picture");
    } else if (record.width == 0 && !SteersACondition(def.record)) {
      d_.Warning(promptFile_, def.nameLine, "no slot of " + formFile_ + " prints " + name);
    }
  }
}

void Checker::CheckFormula(const prompts::PromptDefinition& def) {
  const PromptRecord& formula = *def.record;
  const char* point = formula.textValue;
  formula::TokenValue value;
  formula::TokenValue previous;
  bool afterRange = false;
  for (;;) {
    const formula::FormulaToken token = formula::NextFormulaToken(point, value);
    if (token == formula::kTokEnd || token == formula::kTokError) break;
    if (token == formula::kTokRange) {
      afterRange = true;
      continue;
    }
    if (token != formula::kTokField) {
      afterRange = false;
      continue;
    }
    if (afterRange) {
      // A row (same number) or a column (same letter) of fields; the ends
      // were looked at as they came.
      const bool row = previous.numberIndex == value.numberIndex;
      const int from = row ? previous.letterIndex : previous.numberIndex;
      const int to = row ? value.letterIndex : value.numberIndex;
      for (int i = from + 1; i < to; ++i) {
        CheckFormulaReads(formula, def.typeLine, row ? i : previous.letterIndex,
                          row ? previous.numberIndex : i, true);
      }
      afterRange = false;
    }
    CheckFormulaReads(formula, def.typeLine, value.letterIndex, value.numberIndex, false);
    previous = value;
  }
}

// One field a formula reads. Inside a range an undefined field is the
// normal case (the range runs over what is there) and is not reported.
void Checker::CheckFormulaReads(const PromptRecord& formula, unsigned line, int letter, int number,
                                bool inRange) {
  const std::string name = FieldName(formula);
  const std::string read = FieldName(letter, number);
  const PromptRecord* field = prompts::FindField(letter, number);
  if (field == nullptr) {
    if (!inRange) {
      d_.Warning(
          promptFile_, line,
          "the formula of " + name + " reads " + read + ", which is not defined: it counts as 0");
    }
    return;
  }
  if (lineOf_.count(field) == 0) return;  // its own error is reported already
  switch (field->kind) {
    case prompts::kNumber:
      return;
    case prompts::kFormula:
      if (TableOrder(letter, number) >= TableOrder(formula.letterIndex, formula.numberIndex)) {
        d_.Warning(promptFile_, line,
                   "the formula of " + name + " reads the formula field " + read +
                       ", which is computed after it: it sees the value of the calculation "
                       "before");
      }
      return;
    case prompts::kText:
      d_.Warning(promptFile_, line,
                 "the formula of " + name + " reads the text field " + read +
                     ": it gives the error value");
      return;
    case prompts::kDate:
    case prompts::kTelephone:
    case prompts::kZip:
    case prompts::kSocialSecurity:
      d_.Warning(promptFile_, line,
                 "the formula of " + name + " reads the " +
                     prompts::KindFacts(field->kind).checkName + " field " + read +
                     ", which has no number value: it counts as 0");
      return;
  }
}

void Checker::CheckFormFile() {
  std::string message;
  std::vector<prompts::LoadProblem> errors;
  (void)forms::LoadFormFile(session::gSession.formFileName, message,
                            &errors);  // every error is listed
  for (const prompts::LoadProblem& p : errors) d_.Error(formFile_, p.line, p.message);
  formRead_ = std::none_of(errors.begin(), errors.end(),
                           [](const prompts::LoadProblem& p) { return p.line == 0; });
  formClean_ = errors.empty();
  if (formRead_) CheckControlFile();
}

// The program passes over a control-file line it cannot use without a word;
// the check says which and why.
void Checker::CheckControlFile() {
  const std::string name = forms::ControlFileName(session::gSession.formFileName);
  platform::DosFile file;
  if (!platform::DosFileExists(name) || !file.OpenRead(name, platform::DosMode::Text)) return;
  const std::string shown = OnDisk(name);
  platform::LineReader reader(file);
  char line[prompts::kLineSize];
  while (reader.ReadLine(line, sizeof line)) {
    const unsigned number = reader.LineCount();
    size_t at = 0;
    while (line[at] != '\0' && !platform::IsLetter(line[at])) ++at;
    if (line[at] == '\0') {
      if (std::strspn(line, " \t") != std::strlen(line)) {
        d_.Warning(shown, number, "the line names no field and is passed over");
      }
      continue;
    }
    const forms::SlotName slot = forms::ReadSlotName(std::string_view(line + at));
    if (!slot.valid) {
      d_.Warning(shown, number, slot.shown + " is not a field name; the line is passed over");
    } else if (forms::FieldAt(slot.position) == nullptr) {
      d_.Warning(shown, number,
                 "the field " + slot.shown + " is not defined; the line is passed over");
    } else if (!forms::ApplyControlLine(line)) {
      // Applied again in file order, the lines leave the strings as the
      // load left them.
      d_.Warning(shown, number,
                 "the line has no printer string for " + slot.shown + " and is passed over");
    }
  }
}

void Checker::CheckIndex() {
  const std::string& indexName = session::gSession.indexFileName;
  if (!platform::DosFileExists(indexName)) return;  // nothing saved yet
  const std::string shown = OnDisk(indexName);
  std::string reason;
  responses::LoadIndex(indexName, &reason, responses::IndexLoad::AsStored);
  if (!reason.empty()) d_.Warning(shown, 0, "cannot be read whole: " + reason);
  const std::vector<responses::IndexEntry> entries = responses::gIndex.entries;
  for (const auto& [record, problem] : responses::gIndex.malformed) {
    d_.Warning(shown, static_cast<unsigned>(record),
               "record " + std::to_string(record) + " is not well formed: " + problem);
  }
  if (const size_t part = responses::gIndex.partRecordBytes; part > 0) {
    d_.Warning(shown, 0,
               "ends in " + std::to_string(part) + (part == 1 ? " byte" : " bytes") +
                   " that are not a whole record: passed over");
  }
  responses::ReleaseIndex();
  std::map<std::string, unsigned> seen;  // names in upper case, to their record
  for (size_t i = 0; i < entries.size(); ++i) {
    const responses::IndexEntry& entry = entries[i];
    const unsigned record = static_cast<unsigned>(i + 1);
    const std::string name = entry.fileName;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!responses::IsResponseFileName(entry.fileName)) {
      // Never opened: every command passes the record over.
      d_.Warning(shown, record,
                 "record " + std::to_string(record) + " lists " + name +
                     ", which is not a file of this directory: it is left out");
      continue;
    }
    auto [it, first] = seen.insert({upper, record});
    if (!first) {
      const bool sameSpelling = name == entries[it->second - 1].fileName;
      d_.Warning(shown, record,
                 "record " + std::to_string(record) + " lists " + name + " again (record " +
                     std::to_string(it->second) + ")" +
                     (sameSpelling ? "" : ", in letters of another case"));
      continue;
    }
    if (!platform::DosFileExists(name)) {
      d_.Warning(shown, record,
                 "record " + std::to_string(record) + " lists " + name +
                     ", which does not exist: it is left out of the lists");
      continue;
    }
    const std::string found = OnDisk(name);
    if (found != name) {
      d_.Warning(shown, record,
                 "record " + std::to_string(record) + " lists " + name + ", which exists only as " +
                     found);
    }
    CheckResponseFile(entry);
  }
}

void Checker::CheckResponseFile(const responses::IndexEntry& entry) {
  const std::string shown = OnDisk(entry.fileName);
  std::string title;
  std::vector<std::string> lines;
  std::string error;
  // Counted up to a bound, so that a file of any size is read only so far.
  constexpr size_t kEnoughLines = responses::kMostLinesRead;
  switch (responses::ReadResponseLines(entry.fileName, kEnoughLines, title, lines, error)) {
    case responses::ResponseRead::CannotOpen:
      d_.Warning(shown, 0, "cannot be read: " + error);
      return;
    case responses::ResponseRead::NoLines:
      d_.Warning(shown, 0, "is empty: it is passed over");
      return;
    case responses::ResponseRead::Read:
      break;
  }
  const size_t prompts = prompts::gPrompts.promptsOnScreen;
  for (size_t i = 0; i < lines.size() && i < prompts; ++i) {
    const PromptRecord& record = *prompts::gPrompts.promptOrder[i];
    const size_t width = record.picture != nullptr ? std::strlen(record.picture)
                                                   : static_cast<size_t>(session::kOpenFieldLength);
    size_t used = lines[i].size();
    while (used > width && lines[i][used - 1] == ' ') --used;
    if (used > width) {
      d_.Warning(shown, static_cast<unsigned>(i + 2),
                 "the answer to " + FieldName(record) + " is longer than its " +
                     std::to_string(width) +
                     (width == 1 ? " character and is cut" : " characters and is cut"));
    } else if (session::LostLeadingZeros(lines[i], record.picture)) {
      d_.Warning(shown, static_cast<unsigned>(i + 2),
                 "the answer to " + FieldName(record) + ", \"" + lines[i].substr(0, width) +
                     "\", leaves the last digit places of \"" + record.picture +
                     "\" empty: its leading zeros were probably lost (a spreadsheet drops them)");
    }
  }
  if (lines.size() != prompts) {
    d_.Warning(shown, static_cast<unsigned>(std::min(lines.size(), prompts) + 2),
               (lines.size() == kEnoughLines ? "at least " : "") + std::to_string(lines.size()) +
                   " answers for the " + std::to_string(prompts) + " prompts on the screen of " +
                   promptFile_ +
                   ": answers are read by position, so some are under other prompts than they "
                   "were saved for");
  }
}

// The warning says the file cannot be read; the reason is not shown.
bool ReadWhole(const std::string& name, std::string& text) {
  return platform::DosReadFile(name, text).ok();
}

void Checker::CheckHelpFiles(const std::string& programPath) {
  const std::string textName = help::LocateHelpFile("VRNHELP.HLP", programPath);
  const std::string indexName = help::LocateHelpFile("VRNHELP.NDX", programPath);
  std::string text;
  std::string index;
  if (!platform::DosFileExists(textName) || !ReadWhole(textName, text)) {
    d_.Warning(textName, 0, "the help text cannot be found or read: F1 will say so");
    return;
  }
  if (!platform::DosFileExists(indexName) || !ReadWhole(indexName, index)) {
    d_.Warning(indexName, 0, "the help index cannot be found or read: F1 will say so");
    return;
  }
  std::vector<help::HelpTopic> topics;
  std::vector<help::HelpTextProblem> problems;
  help::CollectHelpTopics(text, topics, problems);
  for (const help::HelpTextProblem& p : problems) {
    d_.Warning(textName, static_cast<unsigned>(p.line), p.text);
  }
  if (problems.empty() && index != help::HelpIndexBytes(topics)) {
    d_.Warning(indexName, 0,
               "is not the index of " + textName +
                   ": help would show the wrong text; build it again with build_help_index");
  }
}

}  // namespace

int RunCheck(const std::string& programPath, std::string& out) {
  Diagnostics diagnostics;
  Checker checker(diagnostics);
  checker.Run(programPath);
  out = diagnostics.Text();
  return diagnostics.Status();
}

}  // namespace batch
