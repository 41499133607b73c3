// The engine's work for one browser session, done by the functions that do it
// for the terminal and the batch commands: the fields of the data-entry
// screen (laid out on the headless PC), the typing of --import, Save's name
// rules and its save under the index lock, the pick list's index, the print
// job, the journal.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "entry/get_field.h"
#include "entry/picture.h"
#include "forms/form_output.h"
#include "help/help_index.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "prompts/field_name.h"
#include "prompts/prompt_record.h"
#include "prompts/recalculate.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "screen/keyboard.h"
#include "session/answer_fields.h"
#include "session/answer_sets.h"
#include "session/answer_values.h"
#include "session/journal.h"
#include "session/print_answers.h"
#include "session/print_job.h"
#include "session/prompt_active.h"
#include "session/response_fields.h"
#include "session/save_answers.h"
#include "session/session_state.h"
#include "session/start_up.h"
#include "transfer/cp437_text.h"
#include "web/engine.h"

namespace web::engine {

namespace {

// The Save dialog's title picture: 40 characters, any that can be typed.
constexpr size_t kTitleChars = 40;
// The Save dialog's name picture: 12 characters.
constexpr size_t kNameChars = 12;

struct EngineState {
  std::string rawPrinter;  // the server's --printer, "" when none was given
  std::string owner;       // whose journal this session keeps
  bool leftTaken = false;
};
EngineState gEngine;

std::string Utf8(std::string_view cp437) {
  return transfer::Cp437ToUtf8(cp437);
}

// A text from the page in the PC character set, or false with the reason as
// --import gives it.
bool Cp437(const std::string& text, std::string& out, std::string& reason) {
  size_t position = 0;
  if (transfer::Utf8ToCp437(text, out, position, reason)) return true;
  reason = "character " + std::to_string(position) + ": " + reason;
  return false;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && text[lead] == ' ') ++lead;
  return text.substr(lead);
}

Kind KindOf(prompts::PromptKind kind) {
  switch (kind) {
    case prompts::kText:
      return Kind::Text;
    case prompts::kDate:
      return Kind::Date;
    case prompts::kNumber:
      return Kind::Number;
    case prompts::kFormula:
      return Kind::Formula;
    case prompts::kTelephone:
      return Kind::Telephone;
    case prompts::kZip:
      return Kind::Zip;
    case prompts::kSocialSecurity:
      return Kind::Ssn;
  }
  return Kind::Text;
}

std::string NameOf(const prompts::PromptRecord& record) {
  return std::string(1, static_cast<char>('A' + record.letterIndex)) +
         std::to_string(record.numberIndex + 1);
}

prompts::PromptRecord* ScreenPrompt(const std::string& name) {
  int letter = -1, number = -1;
  const char* end = prompts::ScanFieldName(name.c_str(), letter, number);
  if (end == nullptr || *end != '\0') return nullptr;
  prompts::PromptRecord* record = prompts::FindField(letter, number);
  if (record == nullptr || session::FieldOfPrompt(record) == nullptr ||
      record->kind == prompts::kFormula)
    return nullptr;
  return record;
}

// The answers as the fields show them, in the prompt records, every number
// and formula brought up to date: what printing does first.
void TakeCurrentAnswers() {
  if (entry::GetList* list = entry::CurrentGetList()) entry::StoreGetList(list);
  prompts::Recalculate();
}

// Runs one print job of the current answers or of every saved set.
bool RunJob(bool allSets, bool responsesOnly, std::string& error) {
  if (!allSets) {
    if (!session::OpenPrintJob(session::gSession.formTitle, error)) return false;
    TakeCurrentAnswers();
    session::PrintForm(responsesOnly);
    return session::ClosePrintJob(error);
  }
  // Printing the saved sets reads each into the fields' variables; the
  // edit buffers, this session's answers, stay as they are.
  std::vector<responses::IndexEntry> sets;
  std::vector<std::string> passedOver;
  if (!session::SelectAnswerSets({}, sets, passedOver, error)) return false;
  std::string problems;
  for (const std::string& problem : passedOver)
    problems += (problems.empty() ? "" : "; ") + problem;
  const bool done = session::PrintAnswerSets(sets, responsesOnly, [&](const std::string& problem) {
    problems += (problems.empty() ? "" : "; ") + problem;
  });
  if (!done) error = problems;
  TakeCurrentAnswers();
  return done;
}

std::string OwnerFileName(int slot) {
  return session::JournalFileName(slot) + ".owner";
}

bool ReadAll(const std::string& name, std::string& text) {
  platform::DosFile file;
  if (!file.OpenRead(name, platform::DosMode::Binary)) return false;
  text.clear();
  for (int c; (c = file.GetChar()) >= 0;) text += static_cast<char>(c);
  return true;
}

// The journal of a slot nobody holds, left by a server of this directory
// that stopped with `owner`'s answers unsaved. Its slot stays locked while
// `lock` lives.
bool LeftByOwner(int slot, platform::DosLock& lock) {
  if (slot == session::JournalSlot()) return false;
  std::string owner;
  if (!platform::DosFileExists(session::JournalFileName(slot)) ||
      !ReadAll(OwnerFileName(slot), owner) || owner != gEngine.owner)
    return false;
  return lock
      .Acquire(responses::LockNameBeside(platform::ResolveDosName(session::gSession.indexFileName)),
               slot, 0)
      .ok();
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "text";
    case Kind::Date:
      return "date";
    case Kind::Number:
      return "number";
    case Kind::Formula:
      return "formula";
    case Kind::Telephone:
      return "telephone";
    case Kind::Zip:
      return "zip";
    case Kind::Ssn:
      return "ssn";
  }
  return "text";
}

bool Start(const session::CommandLine& line, const std::string& programPath, std::string& message) {
  platform::PlatformOptions options;
  options.backend = platform::Backend::Headless;
  if (!platform::StartPlatform(options, message)) return false;
  if (!session::StartSession(line, message)) return false;
  help::OpenHelpFiles(help::LocateHelpFile("VRNHELP.HLP", programPath),
                      help::LocateHelpFile("VRNHELP.NDX", programPath));
  screen::SetHelpTopic("general help");
  // A PDF is made in memory and handed to the browser; raw jobs go where the
  // server was told to send them.
  gEngine.rawPrinter = line.printerGiven ? line.printer : "";
  platform::SetPrinterDestination("");
  session::PrintSettings settings = session::CurrentPrintSettings();
  settings.format = session::PrintFormat::Pdf;
  session::SetPrintSettings(settings);
  return true;
}

std::string PromptTitle() {
  return Utf8(session::gSession.promptTitle);
}

std::string FormTitle() {
  return Utf8(session::gSession.formTitle);
}

std::string ResponseTitle() {
  return Utf8(session::gSession.responseTitle);
}

std::vector<Field> Fields() {
  TakeCurrentAnswers();
  std::vector<Field> fields;
  for (int i = 0; i < prompts::gPrompts.promptsOnScreen; ++i) {
    const prompts::PromptRecord& record = *prompts::gPrompts.promptOrder[i];
    const entry::GetField* field = session::FieldOfPrompt(&record);
    Field f;
    f.name = NameOf(record);
    f.label = Utf8(record.label);
    f.kind = KindOf(record.kind);
    if (field != nullptr) {
      f.picture = Utf8(field->effectivePicture != nullptr ? field->effectivePicture : "");
      f.text = Utf8(field->buffer != nullptr ? field->buffer : "");
      if (field->effectivePicture != nullptr && field->buffer != nullptr) {
        for (const char* p = field->effectivePicture; *p != '\0'; ++p)
          f.places += entry::IsPlaceholder(static_cast<unsigned char>(*p)) ? '1' : '0';
        f.hasData = entry::FieldHasData(field->buffer, field->effectivePicture);
      }
    }
    f.message = Utf8(record.message != nullptr ? record.message : "");
    f.shown = session::IsPromptActive(&record);
    fields.push_back(std::move(f));
  }
  for (const std::unique_ptr<prompts::PromptRecord>& owned : prompts::gPrompts.records) {
    const prompts::PromptRecord& record = *owned;
    if (record.kind != prompts::kFormula ||
        prompts::FindField(record.letterIndex, record.numberIndex) != &record)
      continue;
    Field f;
    f.name = NameOf(record);
    f.label = Utf8(record.label);
    f.kind = Kind::Formula;
    f.text = session::FormulaText(record);
    f.hasData = true;
    f.message = Utf8(record.message != nullptr ? record.message : "");
    f.computed = true;
    fields.push_back(std::move(f));
  }
  return fields;
}

Typed TypeValue(const std::string& name, const std::string& value) {
  Typed typed;
  prompts::PromptRecord* record = ScreenPrompt(name);
  if (record == nullptr) {
    typed.message = "no screen prompt is named " + name;
    return typed;
  }
  entry::GetField& field = *session::FieldOfPrompt(record);
  const std::string before = field.buffer;
  std::string text;
  if (!Cp437(value, text, typed.message)) {
    typed.stored = Utf8(before);
    return typed;
  }
  std::string reason;
  typed.accepted = session::TypeAnswer(field, text, reason);
  if (!typed.accepted) {
    // The field keeps what it held, as the terminal keeps it after a
    // refused key.
    std::memcpy(field.buffer, before.data(), before.size() + 1);
    typed.message = reason;
  }
  typed.stored = Utf8(field.buffer);
  return typed;
}

std::string HelpText(const std::string& name, std::string& topic) {
  // A prompt has no help topic of its own: F1 in a field shows the
  // program's general help.
  const char* current = screen::HelpTopic();
  char lookup[help::kNameSize * 2] = {};
  std::snprintf(lookup, sizeof lookup, "%s", current != nullptr ? current : "general help");
  topic = lookup;
  if (!help::FindHelpTopic(lookup)) return "";
  // The viewer's rules: "~" ends a line, a backslash keeps the next
  // character, the at sign ends the message.
  std::string text;
  bool escaped = false;
  for (int c; (c = help::gHelp.text.GetChar()) >= 0;) {
    if (escaped) {
      text += static_cast<char>(c);
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '@') {
      break;
    } else if (c == '~') {
      text += '\n';
    } else if (c != '\r') {
      text += static_cast<char>(c);
    }
  }
  return Utf8(text);
}

std::string OfferedTitle(const std::string& name) {
  std::string cp437, reason;
  char title[session::kTitleRoom] = {};
  std::snprintf(title, sizeof title, "%s", session::gSession.responseTitle);
  if (Cp437(Trimmed(name), cp437, reason) && responses::IsResponseFileName(cp437.c_str())) {
    responses::LoadIndex(session::gSession.indexFileName, &reason);
    responses::FindIndexTitle(title, cp437.c_str());
    responses::ReleaseIndex();
  }
  return Utf8(title);
}

SaveResult Save(const std::string& nameText, const std::string& titleText, bool replace) {
  SaveResult result;
  std::string name, title;
  if (!Cp437(Trimmed(nameText), name, result.message)) return result;
  if (name.empty()) {
    result.message = "Enter the name of the file in which to store responses";
    return result;
  }
  if (name.size() > kNameChars) {
    result.message = "Unable to write " + Utf8(name) + ": a name has at most 12 characters";
    return result;
  }
  if (!Cp437(titleText, title, result.message)) return result;
  if (title.size() > kTitleChars) {
    result.message = "the title is longer than 40 characters";
    return result;
  }
  for (char c : title) {
    if (!entry::AcceptsChar(static_cast<unsigned char>(c), 'x')) {
      result.message = "the title holds a character that cannot be typed";
      return result;
    }
  }
  const std::string problem = session::SaveNameProblem(name.c_str());
  if (!problem.empty()) {
    result.message = Utf8(problem);
    return result;
  }
  if (!replace && (responses::FileExists(name.c_str()) || platform::DosFileExists(name))) {
    result.exists = true;
    result.message = "The file " + Utf8(name) + " already exists.  Okay to delete it? ";
    return result;
  }
  // The title as Save's dialog returns it: its 40 places, blanks and all.
  title.resize(kTitleChars, ' ');
  std::snprintf(session::gSession.responseTitle, session::kTitleRoom, "%s", title.c_str());
  const std::string failed = session::SaveUnderLock(name.c_str());
  if (!failed.empty()) {
    result.message = Utf8(failed);
    return result;
  }
  session::JournalAnswerSet(name.c_str());
  result.saved = true;
  result.message = "Saved as " + Utf8(name);
  return result;
}

bool ListSets(std::vector<Set>& sets, std::string& notice) {
  std::string reason;
  responses::LoadIndex(session::gSession.indexFileName, &reason,
                       responses::IndexLoad::ExistingFiles, session::kPickListRecords);
  sets.clear();
  for (const responses::IndexEntry& e : responses::gIndex.entries)
    sets.push_back({Utf8(e.fileName), Utf8(e.date), Utf8(e.time), Utf8(e.title)});
  if (!responses::gIndex.refused.empty()) {
    notice = "Not files of this directory, left out of the index:";
    for (const std::string& name : responses::gIndex.refused) notice += " " + Utf8(name);
  } else if (responses::gIndex.cut) {
    notice = "Only the first " + std::to_string(session::kPickListRecords) + " records of " +
             Utf8(session::gSession.indexFileName) + " are listed";
  } else if (!reason.empty()) {
    notice = "Unable to read " + Utf8(session::gSession.indexFileName) + ": " + Utf8(reason);
  } else if (sets.empty()) {
    notice = "There are no  Response Files for the current Prompt File";
  }
  responses::ReleaseIndex();
  return reason.empty();
}

namespace {

// Only a set the index lists (and whose file is there) is retrieved or
// deleted, as only those are in the pick list.
bool Listed(const std::string& nameText, std::string& name) {
  std::string reason;
  if (!Cp437(nameText, name, reason)) return false;
  responses::LoadIndex(session::gSession.indexFileName, &reason,
                       responses::IndexLoad::ExistingFiles, session::kPickListRecords);
  bool found = false;
  for (const responses::IndexEntry& e : responses::gIndex.entries) {
    if (std::strcmp(e.fileName, name.c_str()) == 0) found = true;
  }
  responses::ReleaseIndex();
  return found;
}

}  // namespace

std::string Retrieve(const std::string& nameText) {
  std::string name, problem;
  if (!Listed(nameText, name)) return "No answer set of the index is named " + nameText;
  if (!session::ReadResponseFile(name, /*toScreen=*/true, &problem) && !problem.empty())
    return Utf8(problem);
  session::JournalAnswerSet(name.c_str());
  return "";
}

std::string Delete(const std::string& nameText) {
  std::string name, reason;
  if (!Listed(nameText, name)) return "No answer set of the index is named " + nameText;
  if (!responses::DeleteFile(name, &reason)) return "Unable to delete " + nameText + ": " + reason;
  return "";
}

void Clear() {
  entry::GetList* list = entry::CurrentGetList();
  for (entry::GetField* f = list ? list->first : nullptr; f; f = f->next) session::ClearAnswer(*f);
  session::gSession.responseTitle[0] = '\0';
  session::RemoveJournal();
}

bool PrintPdf(bool allSets, bool responsesOnly, std::string& pdf, std::string& error) {
  const size_t before = platform::PrinterBytes().size();
  if (!RunJob(allSets, responsesOnly, error)) return false;
  pdf = platform::PrinterBytes().substr(before);
  if (pdf.empty()) error = "There is nothing to print";
  return !pdf.empty();
}

bool PrintRaw(bool allSets, bool responsesOnly, std::string& error) {
  if (gEngine.rawPrinter.empty()) {
    error = "The server was started without --printer";
    return false;
  }
  const session::PrintSettings pdfSettings = session::CurrentPrintSettings();
  session::PrintSettings raw = pdfSettings;
  raw.format = session::PrintFormat::Raw;
  session::SetPrintSettings(raw);
  platform::SetPrinterDestination(gEngine.rawPrinter);
  const bool done = RunJob(allSets, responsesOnly, error);
  platform::SetPrinterDestination("");
  session::SetPrintSettings(pdfSettings);
  return done;
}

std::vector<std::string> ShowPages(bool responsesOnly) {
  TakeCurrentAnswers();
  std::vector<std::string> pages;
  for (const std::vector<std::string>& page : forms::ScreenPages(responsesOnly)) {
    std::string text;
    for (const std::string& row : page) text += Utf8(row) + "\n";
    pages.push_back(std::move(text));
  }
  return pages;
}

bool StartJournal(const std::string& owner) {
  gEngine.owner = owner;
  if (owner.empty()) return false;
  // The slots of journals left behind are held meanwhile, so that this
  // session takes a clean one and never writes over answers left there.
  const std::string lockName =
      responses::LockNameBeside(platform::ResolveDosName(session::gSession.indexFileName));
  std::vector<std::unique_ptr<platform::DosLock>> left;
  for (int n = 1; n <= session::kJournalSlots; ++n) {
    if (!platform::DosFileExists(session::JournalFileName(n))) continue;
    auto lock = std::make_unique<platform::DosLock>();
    if (lock->Acquire(lockName, n, 0)) left.push_back(std::move(lock));
  }
  const bool started = session::StartJournal();
  left.clear();
  if (!started) return false;
  platform::DosFile file;
  // Whose answers these are, so that only that browser is offered them.
  if (file.OpenWrite(OwnerFileName(session::JournalSlot()), platform::DosMode::Binary,
                     /*atomic=*/true, 0600) &&
      file.Write(owner))
    // Without the mark the journal is kept all the same; it is only offered
    // back to no browser.
    (void)file.Close();
  else
    file.Abandon();
  return true;
}

int LeftJournals() {
  if (gEngine.owner.empty() || gEngine.leftTaken) return 0;
  int count = 0;
  for (int n = 1; n <= session::kJournalSlots; ++n) {
    platform::DosLock lock;
    if (LeftByOwner(n, lock)) ++count;
  }
  return count;
}

bool TakeLeftJournal(bool bringBack) {
  int newest = 0;
  long newestTime = -1;
  platform::DosLock newestLock;
  for (int n = 1; n <= session::kJournalSlots; ++n) {
    platform::DosLock lock;
    if (!LeftByOwner(n, lock)) continue;
    const platform::DosFileStamp stamp = platform::DosStamp(session::JournalFileName(n));
    const long at = stamp.exists ? static_cast<long>(stamp.modifiedSeconds) : 0;
    if (at > newestTime) {
      newest = n;
      newestTime = at;
    }
  }
  if (newest == 0) return false;
  if (!LeftByOwner(newest, newestLock)) return false;
  const std::string file = session::JournalFileName(newest);
  bool back = false;
  if (bringBack) {
    std::string setName, error;
    std::vector<std::string> lines;
    if (responses::ReadResponseLines(file, session::FieldCount() + 1, setName, lines, error) ==
            responses::ResponseRead::Read &&
        !lines.empty()) {
      session::JournalAnswerSet(setName.c_str());
      std::snprintf(session::gSession.responseTitle, session::kTitleRoom, "%s", lines[0].c_str());
      session::PutLinesInFields(lines, 1, /*toScreen=*/true);
      // This session's journal from now on, before the one left goes.
      session::JournalFieldLeft();
      back = true;
    }
  }
  // A journal that cannot be removed is offered again: nothing is lost.
  (void)platform::DosDeleteFile(file);
  (void)platform::DosDeleteFile(OwnerFileName(newest));
  if (back) gEngine.leftTaken = true;
  return back;
}

void KeepJournal() {
  session::JournalFieldLeft();
}

void EndJournal() {
  // The slot is given up when the process ends; the journal stays, to be
  // offered to the same browser when it comes back.
}

}  // namespace web::engine
