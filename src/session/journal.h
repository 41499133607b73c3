// The crash journal: answers typed since the last save are not lost when the
// program ends without Quit (killed, the terminal gone, the power cut). As
// an editor keeps a swap file, every instance keeps the answers being
// edited in a hidden file of its own beside the index, rewritten whole
// (atomically) after each field is left, and removed when the answers are
// saved or given up: Save, Clear, Retrieve, Quit.
//
// Instances tell their journals apart by slots: byte N of the index's lock
// file, held by a running instance for as long as it runs, names its
// journal ".INDEX.journal.N", which its writer keeps locked too (so that it
// is seen to be in use even when the lock file was removed meanwhile). A
// journal that nobody keeps was left by a session that ended without Quit;
// the next start offers its answers. The directory is shared: a journal
// name holding a link or anything else this user's instances did not write
// is never written through or over, offered or read into the fields.
#pragma once

#include <string>

namespace session {

constexpr int kJournalSlots = 32;
constexpr const char* kJournalQuestion =
    "Answers were not saved when the program stopped.  Bring them back? ";
constexpr const char* kJournalHelpTopic = "recovering answers";
// Before the names of what was under journals' names but was not one of
// this user's journals.
constexpr const char* kPassedOver = "Not journals of yours, passed over: ";

// The journal file of slot n (1-kJournalSlots) of the current index.
std::string JournalFileName(int slot);

// Takes this instance's slot. Without one (no lock file can be made beside
// the index, or every slot is in use) no journal is kept; false then.
bool StartJournal();

// What OfferJournal asks of the front-end: `tell` shows a line about what
// was passed over, `bringBack` asks kJournalQuestion of one journal.
struct JournalQuestions {
  void (*tell)(const std::string& text);
  bool (*bringBack)();
};

// At start-up, before data entry: asks about each journal left by a session
// that ended without Quit, newest first. Yes puts its answers in the fields
// (and they are this instance's journal from then on); No removes it and
// asks about the next. True when answers were brought back.
bool OfferJournal(const JournalQuestions& ask);

// How a journal that cannot be written where it should is told (none: not
// told). The front-end that has a user sets it.
void SetJournalNotice(void (*notice)(const std::string& text));

// This instance's slot (1-kJournalSlots), 0 when it keeps no journal.
int JournalSlot();

// After a field is left: the journal is rewritten when the answers (or the
// set they are) changed since it was last written.
void JournalFieldLeft();

// The answers were saved (as `setName`) or replaced by a set read from a
// file (Retrieve): the journal goes, and the answers are that set's now.
void JournalAnswerSet(const char* setName);
// The answers were cleared, or the program ends: the journal goes.
void RemoveJournal();

// Gives up the slot and forgets everything (tests).
void ResetJournal();

}  // namespace session
