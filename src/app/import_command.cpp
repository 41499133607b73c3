// The import (see import_command.h): every row is checked first, by typing
// its values into the data-entry fields; then the good rows are saved one
// after another as Save saves the current answers.
#include "app/import_command.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/answer_values.h"
#include "app/batch_commands.h"
#include "app/data_entry_screen.h"
#include "app/response_commands.h"
#include "app/response_fields.h"
#include "app/shell_state.h"
#include "entry/get_field.h"
#include "entry/picture.h"
#include "platform/pc.h"
#include "prompts/prompt_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "transfer/cp437_text.h"
#include "transfer/csv.h"

namespace app {
namespace {

constexpr size_t kMostNameChars = 12;   // what the Save dialog's name field takes
// Save also pads or cuts every title to exactly this length before it is written.
constexpr size_t kMostTitleChars = 40;  // and its title field

// A text from the CSV as a message quotes it: a value may be as long as the
// reader takes, a message line is not.
std::string Shortened(const std::string& text) {
  return ShortenedText(text);
}

// `field` is set only for the kind Field. The default, Passed, marks a column whose values are
// ignored.
struct Column {
  enum Kind { Name, Title, Passed, Field } kind = Passed;
  entry::GetField* field = nullptr;
};

// A row that passed every check, ready to be saved.
struct GoodRow {
  std::string name;   // CP437
  std::string title;  // CP437; "" when the row gives none
  // Each field's edit buffer as the row's value typed it: as long as the
  // field, whatever the CSV held.
  std::map<entry::GetField*, std::string> buffers;
};

class Import {
 public:
  explicit Import(const CommandLine& line) : line_(line), file_(line.importFile) {}
  int Run();

 private:
  void Error(unsigned row, unsigned column, const std::string& text);
  bool ReadHeader(const transfer::CsvRecord& header);
  void CheckRow(const transfer::CsvRecord& record);
  bool ToCp437(const std::string& text, unsigned row, unsigned column, std::string& out);
  bool TakeValue(entry::GetField& field, const std::string& cell, unsigned row, unsigned column);
  bool ReadRecords(const std::vector<transfer::CsvRecord>& records);
  std::optional<std::string> NameProblem(const std::string& name) const;
  std::string PatternName(unsigned dataRow) const;
  bool Save();
  void TakeBack();

  const CommandLine& line_;
  const std::string& file_;
  std::vector<Column> columns_;
  std::map<std::string, unsigned> names_;  // upper case, to the row that takes it
  std::vector<GoodRow> good_;
  unsigned badRows_ = 0;
  bool rowFailed_ = false;
  bool header_ = false;  // the header row has been read
  // What the save changed, so that a failure can take it back.
  struct Written {
    std::string name;
    responses::FileBefore before;
  };
  // In the order of writing; TakeBack goes through it from the end.
  std::vector<Written> written_;
};

// Gives "answers.csv:3:2: error: ..." for row 3, column 2. Column 0 means that no single column is
// to blame, and its number is left out.
void Import::Error(unsigned row, unsigned column, const std::string& text) {
  std::string where = file_ + ":" + std::to_string(row) + ":";
  if (column > 0) where += std::to_string(column) + ":";
  std::fprintf(BatchMessages(), "%s error: %s\n", where.c_str(), text.c_str());
  rowFailed_ = true;
}

// On false the error has already been reported and the row marked, so the caller just goes on to
// the next value.
bool Import::ToCp437(const std::string& text, unsigned row, unsigned column, std::string& out) {
  size_t position = 0;
  std::string reason;
  if (transfer::Utf8ToCp437(text, out, position, reason)) return true;
  Error(row, column, "character " + std::to_string(position) + ": " + reason);
  return false;
}

// Every value of a field's column comes in here: from the CSV's UTF-8 to the
// PC character set, then typed into the field as a user would type it.
bool Import::TakeValue(entry::GetField& field, const std::string& cell, unsigned row,
                       unsigned column) {
  std::string value;
  if (!ToCp437(cell, row, column, value)) return false;
  std::string reason;
  if (TypeAnswer(field, value, reason, line_.zeroFill)) return true;
  Error(row, column, reason);
  return false;
}

// A field name as the header gives it: a letter and a number 1-200 and
// nothing else.
bool ReadFieldName(const std::string& text, int& letter, int& number) {
  if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  int n = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    // Testing n before another digit is added keeps it from overflowing on a long run of digits:
    // with a limit of 200, "A12345" is refused at the 5, when n is 1234.
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || n > prompts::kNumbers) return false;
    n = n * 10 + (text[i] - '0');
  }
  // Refusing a leading zero leaves one spelling per field. "A01" would otherwise pass the header's
  // duplicate check beside "A1" and name the same field.
  if (n < 1 || n > prompts::kNumbers || text[1] == '0') return false;
  // Both results count from 0, as FindField expects: "b12" gives letter 1 and number 11.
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
      columns_.push_back({Column::Name});
    } else if (upper == "TITLE") {
      columns_.push_back({Column::Title});
    } else if (upper == "DATE" || upper == "TIME") {
      columns_.push_back({Column::Passed});
    } else {
      int letter = -1;
      int number = -1;
      prompts::PromptRecord* prompt =
          ReadFieldName(name, letter, number) ? prompts::FindField(letter, number) : nullptr;
      if (prompt == nullptr) {
        Error(header.row, column,
              "\"" + Shortened(name) + "\" is neither name, title, date, time nor a field of " +
                  gShell.promptFileName);
        columns_.push_back({});
      } else if (prompt->kind == prompts::kFormula) {
        columns_.push_back({Column::Passed});  // computed, never typed
      } else {
        columns_.push_back({Column::Field, FieldOfPrompt(prompt)});
      }
    }
  }
  return !rowFailed_;
}

// Replaces the first run of '#' with the row number, padded with zeros to the length of the run.
// "SET###" gives "SET007" for row 7 and "SET1234" for row 1234, as a longer number is not cut. The
// pattern must contain a '#'.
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
  const std::string problem = SaveNameProblem(name.c_str());
  if (!problem.empty()) return problem;
  return std::nullopt;
}

void Import::CheckRow(const transfer::CsvRecord& record) {
  rowFailed_ = false;
  const unsigned row = record.row;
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
  unsigned nameColumn = 0;
  bool named = false;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const unsigned column = static_cast<unsigned>(i + 1);
    std::string value;
    if (columns_[i].kind == Column::Passed) continue;
    if (columns_[i].kind == Column::Field) {
      if (TakeValue(*columns_[i].field, record.fields[i], row, column)) {
        good.buffers[columns_[i].field] = columns_[i].field->buffer;
      }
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
  good_.push_back(std::move(good));
}

// Undoes the response files already written, the newest first. One that cannot be put back is
// reported and the others are still tried.
void Import::TakeBack() {
  for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
    if (!responses::PutFileBack(it->name, it->before)) {
      BatchError("cannot put " + it->name + " back as it was");
    }
  }
  written_.clear();
}

// As Save saves: under the index's lock, the index read again under it, each
// response file first and the index after them.
bool Import::Save() {
  const std::string& indexName = gShell.indexFileName;
  platform::DosLock lock;
  std::string reason;
  if (!responses::LockIndex(indexName, lock, reason)) {
    BatchError("Unable to lock " + indexName + ": " + reason);
    return false;
  }
  responses::LoadIndex(indexName, &reason);
  if (responses::gIndex.incomplete) {
    // Writing it back would lose the records that were not read.
    responses::ReleaseIndex();
    BatchError("Unable to read " + indexName + ": " + reason);
    return false;
  }
  const auto fail = [this](const std::string& text) {
    BatchError(text);
    TakeBack();
    responses::ReleaseIndex();
    return false;
  };
  entry::GetList* list = entry::CurrentGetList();
  for (GoodRow& row : good_) {
    // Without a title of its own a set keeps the one it has, as the Save
    // dialog offers it; a new one is called by its name.
    if (row.title.empty()) {
      char title[responses::kIndexTitleRoom];
      responses::FindIndexTitle(title, row.name.c_str());
      row.title = title;
      while (!row.title.empty() && row.title.back() == ' ') row.title.pop_back();
      if (row.title.empty()) row.title = row.name;
    }
    row.title.resize(kMostTitleChars, ' ');
    for (entry::GetField* f = list != nullptr ? list->first : nullptr; f; f = f->next) {
      auto typed = row.buffers.find(f);
      ClearAnswer(*f);
      if (typed != row.buffers.end()) std::strcpy(f->buffer, typed->second.c_str());
    }
    Written before{row.name, responses::KeepFileBefore(row.name)};
    if (before.before.existed && !before.before.kept) {
      return fail("Unable to read " + row.name + ", which would be replaced");
    }
    if (!WriteResponseFile(row.name, row.title.c_str(), reason)) {
      return fail("Unable to write " + row.name + ": " + reason);
    }
    written_.push_back(std::move(before));
    if (responses::AddIndexEntry(row.name.c_str(), row.title.c_str()) != 0) {
      return fail("couldn't allocate an index entry for " + row.name);
    }
  }
  if (responses::WriteIndex(indexName, reason) != 0) {
    return fail("Unable to write " + indexName + ": " + reason);
  }
  responses::ReleaseIndex();
  return true;
}

// The header, then every row as it comes: only the rows that pass are kept,
// and those only as their fields' buffers.
bool Import::ReadRecords(const std::vector<transfer::CsvRecord>& records) {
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
  platform::DosFile in;
  const bool standardInput = file_ == "-";
  if (!(standardInput ? in.OpenStandardInput(platform::DosMode::Binary)
                      : in.OpenRead(file_, platform::DosMode::Binary))) {
    BatchError("cannot read " + file_ + ": " + in.Error());
    return kBatchFailed;
  }
  // Read in pieces: the text is never held whole, nor any value longer than
  // the reader's limit.
  transfer::CsvReader reader;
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
    if (!ReadRecords(records)) return kBatchFailed;
    if (!read) {
      Error(fault.row, fault.column, fault.message);
      return kBatchFailed;
    }
  }
  records.clear();
  const bool finished = reader.Finish(records, fault);
  if (!ReadRecords(records)) return kBatchFailed;
  if (!finished) {
    Error(fault.row, fault.column, fault.message);
    return kBatchFailed;
  }
  if (!header_) {
    std::fprintf(BatchMessages(), "%s: error: no header row\n", file_.c_str());
    return kBatchFailed;
  }
  if (badRows_ > 0 && !line_.skipBad) {
    BatchError(std::to_string(badRows_) + (badRows_ == 1 ? " row has" : " rows have") +
               " errors: nothing is written");
    return kBatchFailed;
  }
  if (!good_.empty() && !Save()) return kBatchFailed;
  if (badRows_ > 0) {
    BatchError(std::to_string(badRows_) +
               (badRows_ == 1 ? " row with errors was" : " rows with errors were") +
               " passed over; " + std::to_string(good_.size()) + " answer sets written");
    return kBatchPartly;
  }
  return kBatchDone;
}

}  // namespace

int RunImportCommand(const CommandLine& line) {
  Import import(line);
  return import.Run();
}

}  // namespace app
