// The terminal front-end's start-up and its exits (see terminal_program.h).
#include "app/terminal_program.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/data_entry_screen.h"
#include "app/journal_offer.h"
#include "app/main_menu.h"
#include "app/printing_notice.h"
#include "dialogs/dialogs.h"
#include "entry/picture.h"
#include "help/help_index.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "prompts/prompt_loader.h"
#include "screen/keyboard.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/journal.h"
#include "session/save_answers.h"
#include "session/shell_windows.h"
#include "session/start_up.h"

namespace app {
namespace {

constexpr int kStartFailureStatus = 1;
constexpr int kLoadFailureStatus = 1;

// The error may quote a file's bytes (a loader's line): it goes to the
// terminal safe, as every message does.
void WriteError(const std::string& error) {
  const std::string text = "vornforms: " + platform::SafeForTerminal(error) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// A load failure at start-up: the loader's message in the dialog, a key,
// and the end of the program. A headless run also writes the message to
// standard error, and with no scripted key left to answer the notice it ends
// there: the status says the file failed to load, not that the keys ran out.
// At a terminal the dialog goes with the screen, so the message is written
// to standard error once the terminal is restored, where the shell keeps it.
[[noreturn]] void FailLoad(const std::string& message) {
  const bool headless = platform::CurrentOptions().backend == platform::Backend::Headless;
  if (headless) {
    WriteError(message);
    if (!platform::BiosKeyWaiting()) platform::ProcessExit(kLoadFailureStatus);
  }
  dialogs::ShowErrorNotice(message.c_str());
  if (!headless) {
    platform::StopPlatform();
    WriteError(message);
  }
  platform::ProcessExit(kLoadFailureStatus);
}

// Put off until the first frame is out, as nothing of them shows before a
// key asks for it: the help files, looked for in up to four directories
// each, and the printer, whose default is an lp found in any directory of
// PATH.
std::string gProgramPath;
session::CommandLine gStartLine;
// The start's look-ups, from the prompt file to the help files: a directory
// of thousands of answer sets is read once at most, and not at all when
// every name is there as given.
std::optional<platform::DosLookupScope> gStartLookups;

void AfterTheFirstFrame() {
  session::ApplyPrintOptions(gStartLine);
  help::OpenHelpFiles(help::LocateHelpFile("VRNHELP.HLP", gProgramPath),
                      help::LocateHelpFile("VRNHELP.NDX", gProgramPath));
  gStartLookups.reset();
}

// Ends the start's look-ups however RunTerminal is left (a test's exit).
struct StartLookupsEnd {
  StartLookupsEnd() { gStartLookups.emplace(); }
  ~StartLookupsEnd() { gStartLookups.reset(); }
  StartLookupsEnd(const StartLookupsEnd&) = delete;
  StartLookupsEnd& operator=(const StartLookupsEnd&) = delete;
};

}  // namespace

int RunTerminal(session::CommandLine line, const char* programPath) {
  const StartLookupsEnd startLookups;
  std::string error;
  // 2. One line end, so that the shell's prompt line is not overwritten.
  platform::StdoutWrite("\n");

  // 3. The screen, on a cleared display.
  platform::PlatformOptions options;
  options.backend = line.headless ? platform::Backend::Headless : platform::Backend::Terminal;
  options.mono = line.mono;
  options.dumpFile = line.dumpFile;
  options.recordFile = line.recordFile;
  if (!platform::StartPlatform(options, error)) {
    WriteError(error);
    return kStartFailureStatus;
  }
  InstallPrintingNotice();
  if (!line.keys.empty()) platform::SetKeyScript(std::move(line.keys));
  gStartLine = line;
  screen::InitScreen(0);
  entry::SetAccents(line.accents);

  // 4, 5. The prompt file, then the form file with its control file.
  if (const platform::Status loaded = session::LoadPromptAndFormFiles(); !loaded) {
    if (prompts::IsTooDeep(loaded)) session::AbortWithText(loaded.message().c_str());
    FailLoad(loaded.message());
  }

  // 6, 7. The fixed windows and the data-entry hooks.
  session::OpenShellWindows();
  InstallDataEntryHooks();

  // 8. The menu tree and its hooks.
  BuildMenuTree();

  // 9, 10. Help (and the printer). Missing help files do not stop the
  // program; asking for help reports them.
  gProgramPath = programPath;
  platform::AfterFirstFrame(AfterTheFirstFrame);
  InstallHelpHook();
  screen::SetHelpTopic("general help");

  // 11, 12. The data-entry screen and its run, which the Quit command ends.
  session::LayoutDataEntryScreen();
  session::FinishInterruptedImportAtStart();
  // The crash journal: for a person at a terminal, not for a key script.
  InstallJournalNotice();
  if (!line.headless && session::StartJournal()) OfferJournal();
  RunDataEntry();

  // 13.
  screen::ShutdownScreen(1);
  platform::ProcessExit(0);
}

void ExitWithMessage(const char* text) {
  screen::ShutdownScreen(1);
  platform::StdoutWrite(text);
  platform::StdoutWrite("\n");
  platform::ProcessExit(1);
}

}  // namespace app
