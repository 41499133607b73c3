// The current answers as a whole: replaced by a saved set, emptied, and a
// saved set removed. What the terminal's Retrieve, Clear and Delete do once
// the user has chosen and confirmed.
#pragma once

#include <string>

namespace session {

// Puts the answers of response file `name` into the fields (and on the
// screen), makes them the journal's set, and makes the first field the
// current one. "" when read, else why not (the file was removed or made
// unreadable since the index was loaded); a file that reads as nothing is
// not a problem.
std::string RetrieveAnswers(const char* name);

// Empties every field as Clear does, shows it, makes the first field the
// current one, and gives up the journal.
void ClearAnswers();

// Deletes response file `name`. The index keeps its entry; loading the
// index passes over it from then on. "" when deleted, else "Unable to
// delete NAME: REASON".
std::string DeleteAnswerSet(const char* name);

}  // namespace session
