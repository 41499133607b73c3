// The export (see export_command.h). The answers are read into the fields
// as the print commands read them, so a formula's value is the one a
// printed form shows. A set at a time: its row is written out and its
// memory used again for the next.
#include "batch/export_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "platform/pc.h"
#include "prompts/prompt_kind.h"
#include "prompts/prompt_record.h"
#include "session/answer_sets.h"
#include "session/answer_values.h"
#include "session/print_answers.h"
#include "session/session_state.h"
#include "transfer/answer_table.h"
#include "transfer/cp437_text.h"

namespace batch {
namespace {

using prompts::PromptRecord;

std::string Trimmed(const char* text) {
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return transfer::Cp437ToUtf8(s);
}

// The screen prompts in screen order, then the formula fields in the order
// of the prompt file (those a later definition of their name replaced left
// out, as the formulas leave them out).
std::vector<const PromptRecord*> ExportedFields() {
  std::vector<const PromptRecord*> fields;
  for (int i = 0; i < prompts::gPrompts.promptsOnScreen; ++i) {
    fields.push_back(prompts::gPrompts.promptOrder[i]);
  }
  for (const std::unique_ptr<PromptRecord>& owned : prompts::gPrompts.records) {
    const PromptRecord* record = owned.get();
    if (record->kind == prompts::kFormula &&
        prompts::FindField(record->letterIndex, record->numberIndex) == record) {
      fields.push_back(record);
    }
  }
  return fields;
}

// The export's text goes out in pieces of about this size, so that only a
// piece is ever held, whatever the number of sets.
constexpr size_t kPieceBytes = 64 * 1024;

// Standard output, or the file named, written whole under a temporary name
// and put in place when every piece got there.
class Output {
 public:
  explicit Output(const std::string& file) : file_(file) {}
  ~Output() { out_.Abandon(); }
  bool Open(std::string& error) {
    if (file_ == "-" || out_.OpenWriteAsGiven(file_, platform::DosMode::Binary)) return true;
    error = "cannot write " + file_ + ": " + out_.Error();
    return false;
  }
  bool Write(std::string& text, std::string& error) {
    if (file_ == "-") {
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        error = "cannot write the standard output";
        return false;
      }
    } else if (!out_.Write(text)) {
      error = "cannot write " + file_ + ": " + out_.Error();
      return false;
    }
    text.clear();
    return true;
  }
  bool Close(std::string& error) {
    if (file_ == "-") {
      if (std::fflush(stdout) == 0) return true;
      error = "cannot write the standard output";
      return false;
    }
    if (out_.Close()) return true;
    error = "cannot write " + file_ + ": " + out_.Error();
    return false;
  }

 private:
  const std::string& file_;
  platform::DosFile out_;
};

// A field's CP437 text into the UTF-8 of `out`, whose memory is kept from
// the set before.
void PutUtf8(std::string& out, std::string_view cp437) {
  out.clear();
  transfer::AppendCp437AsUtf8(out, cp437);
}

void PutTrimmedUtf8(std::string& out, std::string_view cp437) {
  while (!cp437.empty() && cp437.back() == ' ') cp437.remove_suffix(1);
  PutUtf8(out, cp437);
}

}  // namespace

int RunExportCommand(const session::CommandLine& line) {
  std::vector<responses::IndexEntry> sets;
  std::vector<std::string> passedOverRecords;
  std::string error;
  if (!session::SelectAnswerSets(line.setNames, sets, passedOverRecords, error)) {
    BatchError(error);
    return kBatchFailed;
  }
  for (const std::string& problem : passedOverRecords) BatchError(problem);
  const std::vector<const PromptRecord*> fields = ExportedFields();
  std::vector<transfer::FieldColumn> columns;
  for (const PromptRecord* field : fields) {
    const std::string name = std::string(1, static_cast<char>('A' + field->letterIndex)) +
                             std::to_string(field->numberIndex + 1);
    columns.push_back({name, Trimmed(field->label), prompts::KindFacts(field->kind).exportName});
  }

  bool passedOver = !passedOverRecords.empty();
  // One row, its strings kept from set to set.
  transfer::AnswerRow row;
  row.values.resize(fields.size());
  const auto takeSet = [&](const responses::IndexEntry& entry) {
    std::string problem;
    if (!session::TakeAnswerSet(entry, problem)) {
      BatchError(problem.empty() ? session::EmptySetText(entry) : problem);
      passedOver = true;
      return false;
    }
    PutUtf8(row.name, entry.fileName);
    PutTrimmedUtf8(row.title, session::gSession.responseTitle);
    PutUtf8(row.date, entry.date);
    PutUtf8(row.time, entry.time);
    for (size_t i = 0; i < fields.size(); ++i) {
      const PromptRecord& field = *fields[i];
      PutUtf8(row.values[i], field.kind == prompts::kFormula ? session::FormulaText(field)
                                                             : session::AnswerText(field));
    }
    return true;
  };

  Output output(line.exportFile);
  if (line.format == "xlsx") {
    // A workbook is made whole by its library.
    std::vector<transfer::AnswerRow> rows;
    for (const responses::IndexEntry& entry : sets) {
      if (takeSet(entry)) rows.push_back(row);
    }
    std::string text;
    if (!transfer::AnswerTableXlsx(columns, rows, text, error) || !output.Open(error) ||
        !output.Write(text, error) || !output.Close(error)) {
      BatchError(error);
      return kBatchFailed;
    }
    return passedOver ? kBatchPartly : kBatchDone;
  }
  transfer::AnswerTableWriter writer(line.format == "json"
                                         ? transfer::AnswerTableWriter::Format::Json
                                         : transfer::AnswerTableWriter::Format::Csv,
                                     columns, line.formulas != "keep",
                                     line.header == "labels" ? transfer::HeaderRows::Labels
                                     : line.header == "both" ? transfer::HeaderRows::Both
                                                             : transfer::HeaderRows::Names);
  std::string text;
  text.reserve(kPieceBytes * 2);
  if (!output.Open(error)) {
    BatchError(error);
    return kBatchFailed;
  }
  writer.Begin(text);
  for (const responses::IndexEntry& entry : sets) {
    if (!takeSet(entry)) continue;
    writer.Row(text, row);
    if (text.size() >= kPieceBytes && !output.Write(text, error)) {
      BatchError(error);
      return kBatchFailed;
    }
  }
  writer.End(text);
  if (!output.Write(text, error) || !output.Close(error)) {
    BatchError(error);
    return kBatchFailed;
  }
  return passedOver ? kBatchPartly : kBatchDone;
}

}  // namespace batch
