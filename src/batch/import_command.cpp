// The import (see import_command.h): every row is checked as it is read, by
// typing its values into the data-entry fields, and a good row's response
// file is written at once under a private temporary name; then all of them
// are put in place together, under the index's lock, as one change
// (responses/import_record.h), so that no row is ever written alone.
#include "batch/import_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "entry/get_field.h"
#include "entry/picture.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "prompts/prompt_record.h"
#include "responses/import_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/answer_fields.h"
#include "session/answer_values.h"
#include "session/response_fields.h"
#include "session/save_answers.h"
#include "session/session_state.h"
#include "transfer/cp437_text.h"
#include "transfer/csv.h"
#include "transfer/formula_cells.h"
#include "transfer/spreadsheet_values.h"

namespace batch {
namespace {

constexpr size_t kMostNameChars = 12;   // what the Save dialog's name field takes
constexpr size_t kMostTitleChars = 40;  // and its title field

// A text from the CSV as a message quotes it: a value may be as long as the
// reader takes, a message line is not.
std::string Shortened(const std::string& text) {
  return session::ShortenedText(text);
}

struct Column {
  enum Kind { Name, Title, Passed, Field } kind = Passed;
  entry::GetField* field = nullptr;
  bool date = false;  // a date field's column
  std::string label;  // what a row of labels (--header=both) holds here, UTF-8
};

// A prompt's text as the export's header of labels gives it.
std::string LabelOf(const prompts::PromptRecord& prompt) {
  std::string_view label = prompt.label;
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  return transfer::Cp437ToUtf8(label);
}

// The one field whose prompt text is `label`, or null (none, or several).
prompts::PromptRecord* FieldLabelled(const std::string& label) {
  prompts::PromptRecord* found = nullptr;
  for (const std::unique_ptr<prompts::PromptRecord>& owned : prompts::gPrompts.records) {
    prompts::PromptRecord* record = owned.get();
    if (prompts::FindField(record->letterIndex, record->numberIndex) != record) continue;
    if (LabelOf(*record) != label) continue;
    if (found != nullptr) return nullptr;
    found = record;
  }
  return found;
}

// A row that passed every check, written under a private temporary name
// until the import puts every row in place at once.
struct GoodRow {
  std::string name;  // CP437
  unsigned row = 0;
  unsigned nameColumn = 0;
  std::string title;  // CP437, 40 wide
  responses::ImportedFile file;
};

class Import {
 public:
  explicit Import(const session::CommandLine& line) : line_(line), file_(line.importFile) {}
  ~Import() { DropWritten(); }
  int Run();

 private:
  void Error(unsigned row, unsigned column, const std::string& text);
  bool ReadHeader(const transfer::CsvRecord& header);
  void CheckRow(const transfer::CsvRecord& record);
  bool IsLabelsRow(const transfer::CsvRecord& record) const;
  bool ToCp437(const std::string& text, unsigned row, unsigned column, std::string& out);
  bool TakeValue(const Column& to, const std::string& cell, unsigned row, unsigned column);
  bool ReadRecords(std::vector<transfer::CsvRecord>& records);
  std::optional<std::string> NameProblem(const std::string& name) const;
  std::string PatternName(unsigned dataRow) const;
  bool WriteRow(GoodRow& good);
  bool CheckAgainUnderLock();
  bool Save();
  void DropWritten();

  const session::CommandLine& line_;
  const std::string& file_;
  std::vector<Column> columns_;
  std::map<std::string, unsigned> names_;  // upper case, to the row that takes it
  std::vector<GoodRow> good_;
  unsigned badRows_ = 0;
  bool rowFailed_ = false;
  bool header_ = false;      // the header row has been read
  bool semicolons_ = false;  // the file's values are separated by semicolons
  bool failed_ = false;      // a row could not be written: nothing will be
  bool placed_ = false;      // the rows' files are in place (or taken back)
  responses::IndexSeen indexSeen_;
};

void Import::Error(unsigned row, unsigned column, const std::string& text) {
  std::string where = file_ + ":" + std::to_string(row) + ":";
  if (column > 0) where += std::to_string(column) + ":";
  BatchMessage(where + " error: " + text);
  rowFailed_ = true;
}

bool Import::ToCp437(const std::string& text, unsigned row, unsigned column, std::string& out) {
  size_t position = 0;
  std::string reason;
  if (transfer::Utf8ToCp437(text, out, position, reason)) return true;
  Error(row, column, "character " + std::to_string(position) + ": " + reason);
  return false;
}

// Every value of a field's column comes in here: from the CSV's UTF-8 to the
// PC character set, lined up with the field as a spreadsheet writes such a
// value, then typed into the field as a user would type it.
bool Import::TakeValue(const Column& to, const std::string& cell, unsigned row, unsigned column) {
  entry::GetField& field = *to.field;
  std::string value;
  if (!ToCp437(cell, row, column, value)) return false;
  if (to.date) {
    if (std::optional<std::string> date = transfer::DateAsField(value)) value = *date;
  } else if (field.numeric) {
    // A file separated by semicolons comes from where the comma is the
    // decimal mark.
    if (semicolons_ && value.find(',') == value.rfind(',') && value.find('.') == std::string::npos)
      std::replace(value.begin(), value.end(), ',', '.');
  } else if (std::optional<std::string> digits =
                 transfer::DigitsForPicture(value, field.effectivePicture)) {
    value = *digits;
  }
  std::string reason;
  if (session::TypeAnswer(field, value, reason, line_.zeroFill, false)) return true;
  Error(row, column, reason);
  return false;
}

// A field name as the header gives it: a letter and a number 1-200 and
// nothing else.
bool ReadFieldName(const std::string& text, int& letter, int& number) {
  if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  int n = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || n > prompts::kNumbers) return false;
    n = n * 10 + (text[i] - '0');
  }
  if (n < 1 || n > prompts::kNumbers || text[1] == '0') return false;
  letter = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
  number = n - 1;
  return true;
}

bool Import::ReadHeader(const transfer::CsvRecord& header) {
  std::map<std::string, unsigned> seen;
  for (size_t i = 0; i < header.fields.size(); ++i) {
    const unsigned column = static_cast<unsigned>(i + 1);
    std::string name = header.fields[i];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto [it, first] = seen.insert({upper, column});
    if (!first) {
      Error(header.row, column,
            Shortened(name) + " is given again (column " + std::to_string(it->second) + ")");
      columns_.push_back({});
      continue;
    }
    if (upper == "NAME") {
      columns_.push_back({Column::Name, nullptr, false, "name"});
    } else if (upper == "TITLE") {
      columns_.push_back({Column::Title, nullptr, false, "title"});
    } else if (upper == "DATE" || upper == "TIME") {
      columns_.push_back({Column::Passed, nullptr, false, upper == "DATE" ? "date" : "time"});
    } else {
      int letter = -1;
      int number = -1;
      // A field by its name, or by its prompt's text as --header=labels
      // writes it.
      prompts::PromptRecord* prompt =
          ReadFieldName(name, letter, number) ? prompts::FindField(letter, number) : nullptr;
      if (prompt == nullptr) prompt = FieldLabelled(name);
      if (prompt == nullptr) {
        Error(header.row, column,
              "\"" + Shortened(name) + "\" is neither name, title, date, time nor a field of " +
                  session::gSession.promptFileName);
        columns_.push_back({});
      } else if (prompt->kind == prompts::kFormula) {
        columns_.push_back({Column::Passed, nullptr, false, LabelOf(*prompt)});  // computed
      } else {
        columns_.push_back({Column::Field, session::FieldOfPrompt(prompt),
                            prompt->kind == prompts::kDate, LabelOf(*prompt)});
      }
    }
  }
  return !rowFailed_;
}

std::string Import::PatternName(unsigned dataRow) const {
  const std::string& pattern = line_.namePattern;
  const size_t from = pattern.find('#');
  size_t to = from;
  while (to < pattern.size() && pattern[to] == '#') ++to;
  std::string number = std::to_string(dataRow);
  if (number.size() < to - from) number.insert(0, to - from - number.size(), '0');
  return pattern.substr(0, from) + number + pattern.substr(to);
}

std::optional<std::string> Import::NameProblem(const std::string& name) const {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMostNameChars) {
    return "the name " + Shortened(name) + " is longer than " + std::to_string(kMostNameChars) +
           " characters";
  }
  for (char c : name) {
    if (!entry::AcceptsChar(static_cast<unsigned char>(c), 'x')) {
      return "the name " + name + " holds a character a name cannot be typed with";
    }
  }
  // The rules Save holds a typed name to.
  const std::string problem = session::SaveNameProblem(name.c_str());
  if (!problem.empty()) return problem;
  return std::nullopt;
}

// The second row of --header=both: the prompts' texts under the names.
bool Import::IsLabelsRow(const transfer::CsvRecord& record) const {
  if (record.row != 2 || record.fields.size() != columns_.size()) return false;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (record.fields[i] != columns_[i].label) return false;
  }
  return true;
}

void Import::CheckRow(const transfer::CsvRecord& record) {
  rowFailed_ = false;
  const unsigned row = record.row;
  if (IsLabelsRow(record)) return;
  if (record.fields.size() != columns_.size()) {
    Error(row, static_cast<unsigned>(std::min(record.fields.size(), columns_.size()) + 1),
          std::to_string(record.fields.size()) +
              (record.fields.size() == 1 ? " value where the header names "
                                         : " values where the header names ") +
              std::to_string(columns_.size()) + " columns");
    ++badRows_;
    return;
  }
  GoodRow good;
  good.row = row;
  unsigned& nameColumn = good.nameColumn;
  bool named = false;
  // The fields without a column stay empty.
  entry::GetList* list = entry::CurrentGetList();
  for (entry::GetField* f = list != nullptr ? list->first : nullptr; f; f = f->next)
    session::ClearAnswer(*f, false);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const unsigned column = static_cast<unsigned>(i + 1);
    std::string value;
    if (columns_[i].kind == Column::Passed) continue;
    if (columns_[i].kind == Column::Field) {
      TakeValue(columns_[i], record.fields[i], row, column);
      continue;
    }
    if (!ToCp437(record.fields[i], row, column, value)) continue;
    switch (columns_[i].kind) {
      case Column::Name:
        while (!value.empty() && value.back() == ' ') value.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        good.name = value;
        nameColumn = column;
        named = true;
        break;
      case Column::Title: {
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value.size() > kMostTitleChars) {
          Error(row, column,
                "the title is longer than " + std::to_string(kMostTitleChars) + " characters");
          break;
        }
        for (char c : value) {
          if (!entry::AcceptsChar(static_cast<unsigned char>(c), 'x')) {
            Error(row, column, "the title holds a character that cannot be typed");
            break;
          }
        }
        good.title = value;
        break;
      }
      case Column::Field:
        break;
      case Column::Passed:
        break;
    }
  }
  if (!named) good.name = PatternName(row - 1);
  if (std::optional<std::string> problem = NameProblem(good.name)) {
    Error(row, nameColumn, *problem);
  } else {
    std::string upper = good.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto [it, first] = names_.insert({upper, row});
    if (!first) {
      Error(
          row, nameColumn,
          "the name " + good.name + " is taken by row " + std::to_string(it->second) + " already");
    } else if (!line_.replace &&
               (platform::DosFileExists(good.name) || responses::FileExists(good.name))) {
      Error(row, nameColumn,
            "the answer set " + good.name + " exists already; --replace replaces it");
    }
  }
  if (rowFailed_) {
    ++badRows_;
    return;
  }
  if (!failed_ && !WriteRow(good)) failed_ = true;
}

// The row's answers, now in the fields, written as Save writes them, under
// a private temporary name. Without a title of its own a set keeps the one
// it has, as the Save dialog offers it; a new one is called by its name.
bool Import::WriteRow(GoodRow& good) {
  if (good.title.empty()) {
    char title[responses::kIndexTitleRoom];
    responses::FindIndexTitle(title, good.name.c_str());
    good.title = title;
    while (!good.title.empty() && good.title.back() == ' ') good.title.pop_back();
    if (good.title.empty()) good.title = good.name;
  }
  good.title.resize(kMostTitleChars, ' ');
  std::string reason;
  if (!responses::WriteResponsePending(good.name, good.title, session::FieldLines(),
                                       good.file.written, reason)) {
    BatchError("Unable to write " + good.name + ": " + reason);
    return false;
  }
  good_.push_back(std::move(good));
  return true;
}

// Until they are in place, the rows' files are temporary ones of this run.
void Import::DropWritten() {
  if (placed_) return;
  for (const GoodRow& good : good_) {
    // One that cannot be removed is swept as stale by a later run.
    (void)platform::DosDeleteFile(good.file.written.temp);
  }
  good_.clear();
}

// Under the lock, what the check found may have changed: another clerk may
// have saved a set of a name the import gives, or made its file one that
// may not be replaced. Each name is looked for once, all in one scan.
bool Import::CheckAgainUnderLock() {
  std::vector<std::string> names;
  names.reserve(good_.size());
  for (const GoodRow& good : good_) names.push_back(good.name);
  std::vector<bool> present;
  const std::vector<std::string> paths = platform::ResolveDosNames(names, &present);
  bool ok = true;
  for (size_t i = 0; i < good_.size(); ++i) {
    GoodRow& good = good_[i];
    good.file.kept.clear();
    if (!present[i]) continue;
    if (!line_.replace) {
      Error(
          good.row, good.nameColumn,
          "the answer set " + good.name + " was saved while the import ran; --replace replaces it");
      ok = false;
      continue;
    }
    std::string problem = platform::DosCannotReplace(paths[i]);
    // Made meanwhile in letters of another case: the rename would give a
    // second file beside it.
    if (problem.empty() && !platform::DosSameFile(paths[i], good.file.written.target)) {
      problem = "it was saved under another spelling while the import ran";
    }
    if (!problem.empty()) {
      Error(good.row, good.nameColumn, "Unable to write " + good.name + ": " + problem);
      ok = false;
      continue;
    }
    good.file.kept = responses::KeptName(good.file.written);
  }
  return ok;
}

// Every row in place at once, under the index's lock: the record of what
// goes where, the renames, the index read again and written with every
// row's entry, the record removed. The lock is held for nothing else.
bool Import::Save() {
  const std::string& indexName = session::gSession.indexFileName;
  platform::DosLock lock;
  std::string reason;
  if (!responses::LockIndex(indexName, lock, reason)) {
    BatchError("Unable to lock " + indexName + ": " + reason);
    return false;
  }
  std::string note;
  if (responses::FinishInterruptedImport(indexName, note) != responses::Interrupted::None) {
    BatchError(note);
  }
  if (!CheckAgainUnderLock()) {
    BatchError("nothing is written");
    return false;
  }
  responses::ImportRecord record;
  record.indexBefore = platform::DosStamp(platform::ResolveDosName(indexName));
  record.files.reserve(good_.size());
  for (const GoodRow& good : good_) record.files.push_back(good.file);
  if (!responses::WriteImportRecord(indexName, record, reason)) {
    BatchError("Unable to write " + reason);
    return false;
  }
  placed_ = true;  // from here on the record says what to take back
  const auto fail = [&](const std::string& text) {
    BatchError(text);
    responses::TakeBackImport(indexName, record);
    responses::ReleaseIndex();
    return false;
  };
  if (!responses::PutImportInPlace(record, reason)) return fail(reason);
  responses::LoadIndexUnderLock(indexName, indexSeen_, &reason);
  if (responses::gIndex.incomplete) return fail("Unable to read " + indexName + ": " + reason);
  std::vector<responses::NamedTitle> sets;
  sets.reserve(good_.size());
  for (const GoodRow& good : good_) sets.push_back({good.name, good.title});
  if (responses::AddIndexEntries(sets) != 0) {
    return fail("couldn't allocate the index entries");
  }
  if (responses::WriteIndex(indexName, reason) != 0) {
    return fail("Unable to write " + indexName + ": " + reason);
  }
  // Whole now: the kept files it replaced are removed without the lock.
  responses::ReleaseIndex();
  lock.Release();
  responses::CompleteImport(indexName, record);
  return true;
}

// The header, then every row as it comes: only the rows that pass are kept,
// and those only as their fields' buffers.
bool Import::ReadRecords(std::vector<transfer::CsvRecord>& records) {
  if (line_.formulas != "keep") transfer::UnguardFormulaCells(records);  // as exported
  for (const transfer::CsvRecord& record : records) {
    if (!header_) {
      header_ = true;
      if (!ReadHeader(record)) return false;
      continue;
    }
    CheckRow(record);
  }
  return true;
}

int Import::Run() {
  // The index as it is now gives the titles of the sets that are replaced;
  // it is read again under the lock only if it changes meanwhile.
  std::string reason;
  indexSeen_ = responses::LoadIndexToChange(session::gSession.indexFileName, &reason);
  if (responses::gIndex.incomplete) {
    BatchError("Unable to read " + session::gSession.indexFileName + ": " + reason);
    return kBatchFailed;
  }
  // Each row's name is looked up several times (the Save rules, whether it
  // exists, the write), most of them new names: in one scan of the
  // directory for all rows. The names are looked up again under the lock.
  auto names = std::make_unique<platform::DosNameSnapshot>("");
  platform::DosFile in;
  const bool standardInput = file_ == "-";
  if (!(standardInput ? in.OpenStandardInput(platform::DosMode::Binary)
                      : in.OpenRead(file_, platform::DosMode::Binary))) {
    BatchError("cannot read " + file_ + ": " + in.Error());
    return kBatchFailed;
  }
  // Read in pieces: the text is never held whole, nor any value longer than
  // the reader's limit.
  transfer::CsvReader reader(line_.delimiter.empty() ? transfer::kDetectDelimiter
                                                     : line_.delimiter.front());
  std::vector<transfer::CsvRecord> records;
  transfer::CsvError fault;
  std::string piece(64 * 1024, '\0');
  for (;;) {
    const size_t got = in.Read(piece.data(), piece.size());
    if (got == 0) {
      if (!in.Error().empty()) {
        BatchError("cannot read " + file_ + ": " + in.Error());
        return kBatchFailed;
      }
      break;
    }
    records.clear();
    const bool read = reader.Read(std::string_view(piece.data(), got), records, fault);
    semicolons_ = reader.Delimiter() == ';';
    if (!ReadRecords(records)) return kBatchFailed;
    if (!read) {
      Error(fault.row, fault.column, fault.message);
      return kBatchFailed;
    }
  }
  records.clear();
  const bool finished = reader.Finish(records, fault);
  semicolons_ = reader.Delimiter() == ';';
  if (!ReadRecords(records)) return kBatchFailed;
  if (!finished) {
    Error(fault.row, fault.column, fault.message);
    return kBatchFailed;
  }
  if (!header_) {
    BatchMessage(file_ + ": error: no header row");
    return kBatchFailed;
  }
  names.reset();
  if (failed_) return kBatchFailed;
  if (badRows_ > 0 && !line_.skipBad) {
    BatchError(std::to_string(badRows_) + (badRows_ == 1 ? " row has" : " rows have") +
               " errors: nothing is written");
    return kBatchFailed;
  }
  if (!good_.empty() && !Save()) return kBatchFailed;
  if (badRows_ > 0) {
    BatchError(std::to_string(badRows_) +
               (badRows_ == 1 ? " row with errors was" : " rows with errors were") +
               " passed over; " + std::to_string(good_.size()) +
               (good_.size() == 1 ? " answer set written" : " answer sets written"));
    return kBatchPartly;
  }
  return kBatchDone;
}

}  // namespace

int RunImportCommand(const session::CommandLine& line) {
  Import import(line);
  return import.Run();
}

}  // namespace batch
