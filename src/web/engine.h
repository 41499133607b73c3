// What the browser front-end needs of the engine, and nothing more: the
// answers of one session typed into the real data-entry fields, the fields as
// the page shows them, and the response, print and journal commands' work.
// A session's worker process calls these; every rule of a field stays in the
// engine behind them. Texts here are UTF-8, as the page has them.
#pragma once

#include <string>
#include <vector>

#include "session/command_line.h"

namespace web::engine {

enum class Kind { Text, Date, Number, Formula, Telephone, Zip, Ssn };
const char* KindName(Kind kind);

struct Field {
  std::string name;     // "A1"
  std::string label;    // the prompt text
  std::string picture;  // the edit picture ("" for a formula)
  Kind kind = Kind::Text;
  std::string places;    // per position of the picture: '1' a place, '0' a literal
  std::string text;      // what the field holds, as its edit buffer shows it
  bool hasData = false;  // a place holds a character
  std::string message;   // the message line while the field is edited
  bool shown = true;     // the prompt's condition holds
  bool computed = false;
};

// Starts the engine on the files `line` names (DeriveFileNames has run), on
// the headless PC. False with the loader's message.
bool Start(const session::CommandLine& line, const std::string& programPath, std::string& message);

std::string PromptTitle();
std::string FormTitle();
std::string ResponseTitle();
// Every screen prompt in screen order, then every formula field, each with
// its value now (formulas recalculated).
std::vector<Field> Fields();

struct Typed {
  bool accepted = false;
  std::string message;  // why it was refused ("" when accepted)
  std::string stored;   // what the field holds afterwards
};
// Types `value` into the named screen prompt as --import types a CSV
// value. A refused value leaves the field as it was.
Typed TypeValue(const std::string& field, const std::string& value);

// The help text the terminal shows for the field ("" when the help files
// are missing); its topic in `topic`.
std::string HelpText(const std::string& field, std::string& topic);

struct SaveResult {
  bool saved = false;
  bool exists = false;  // not saved: the set exists and replace was not given
  std::string message;
};
// The title offered for `name`: the one its index entry has, else the
// current one.
std::string OfferedTitle(const std::string& name);
SaveResult Save(const std::string& name, const std::string& title, bool replace);

struct Set {
  std::string name, date, time, title;
};
// The index as Retrieve lists it; `notice` tells of records left out.
bool ListSets(std::vector<Set>& sets, std::string& notice);
// "" when done, else why not.
std::string Retrieve(const std::string& name);
std::string Delete(const std::string& name);
void Clear();

// The merged forms of the current answers, or of every saved set, as a
// PDF document. False with the reason.
bool PrintPdf(bool allSets, bool responsesOnly, std::string& pdf, std::string& error);
// The same job in raw form to the --printer destination; false with the
// reason. Offered only when the server was given a --printer.
bool PrintRaw(bool allSets, bool responsesOnly, std::string& error);

// The forms of the current answers as Print -> Screen shows them, one text
// per screen page.
std::vector<std::string> ShowPages(bool responsesOnly);

// The journal of this session's unsaved answers. StartJournal takes a slot
// and marks it as `owner`'s; false when every slot is taken (no journal is
// kept then). LeftJournals counts the journals `owner` left when a server
// stopped; TakeLeftJournal brings the newest back (true) or throws it away.
bool StartJournal(const std::string& owner);
int LeftJournals();
bool TakeLeftJournal(bool bringBack);
void KeepJournal();  // after a change of the answers
void EndJournal();   // the session ends: the answers stay in the journal

}  // namespace web::engine
