// The terminal's questions about the journals of sessions that ended
// without Quit (the work is session/journal.h).
#pragma once

namespace app {

// Lets the journal tell the user in a notice when it cannot be written.
void InstallJournalNotice();

// At start-up, before data entry: asks in the dialog about each journal
// left behind, with the help topic of recovering answers. True when answers
// were brought back.
bool OfferJournal();

}  // namespace app
