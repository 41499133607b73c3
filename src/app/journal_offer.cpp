// The journal's questions in the dialog window.
#include "app/journal_offer.h"

#include <string>

#include "dialogs/dialogs.h"
#include "screen/keyboard.h"
#include "session/journal.h"

namespace app {
namespace {

void Tell(const std::string& text) {
  dialogs::ShowErrorNotice(text.c_str());
}

bool AskBringBack() {
  // Keeps the topic being replaced, so that help pressed after the answer no longer opens the
  // journal's.
  const char* topic = screen::SetHelpTopic(session::kJournalHelpTopic);
  dialogs::DialogScope dialog;
  const bool yes = dialogs::AskDefaultYes(session::kJournalQuestion);
  screen::SetHelpTopic(topic);
  return yes;
}

}  // namespace

void InstallJournalNotice() {
  // Tell stays registered after this returns, so notices don't depend on OfferJournal running.
  session::SetJournalNotice(Tell);
}

bool OfferJournal() {
  // Tell and AskBringBack go along as callbacks; the result comes back unchanged.
  return session::OfferJournal({Tell, AskBringBack});
}

}  // namespace app
