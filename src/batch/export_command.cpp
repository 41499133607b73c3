// The export (see export_command.h). The answers are read into the fields
// as the print commands read them, so a formula's value is the one a
// printed form shows.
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

bool WriteOutput(const std::string& file, const std::string& text, std::string& error) {
  if (file == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout)) {
      error = "cannot write the standard output";
      return false;
    }
    return true;
  }
  platform::DosFile out;
  if (!out.OpenWriteAsGiven(file, platform::DosMode::Binary) || !out.Write(text) || !out.Close()) {
    error = "cannot write " + file + ": " + out.Error();
    out.Abandon();
    return false;
  }
  return true;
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
  std::vector<transfer::AnswerRow> rows;
  for (const responses::IndexEntry& entry : sets) {
    std::string problem;
    if (!session::TakeAnswerSet(entry, problem)) {
      BatchError(problem.empty() ? session::EmptySetText(entry) : problem);
      passedOver = true;
      continue;
    }
    transfer::AnswerRow row{transfer::Cp437ToUtf8(entry.fileName),
                            Trimmed(session::gSession.responseTitle),
                            transfer::Cp437ToUtf8(entry.date),
                            transfer::Cp437ToUtf8(entry.time),
                            {}};
    for (const PromptRecord* field : fields) {
      row.values.push_back(transfer::Cp437ToUtf8(field->kind == prompts::kFormula
                                                     ? session::FormulaText(*field)
                                                     : session::AnswerText(*field)));
    }
    rows.push_back(std::move(row));
  }

  std::string text;
  if (line.format == "xlsx") {
    if (!transfer::AnswerTableXlsx(columns, rows, text, error)) {
      BatchError(error);
      return kBatchFailed;
    }
  } else {
    text = line.format == "json" ? transfer::AnswerTableJson(columns, rows)
                                 : transfer::AnswerTableCsv(columns, rows, line.formulas != "keep");
  }
  if (!WriteOutput(line.exportFile, text, error)) {
    BatchError(error);
    return kBatchFailed;
  }
  return passedOver ? kBatchPartly : kBatchDone;
}

}  // namespace batch
