// Start-up and the program's exits.
#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/batch_commands.h"
#include "app/command_line.h"
#include "app/completion.h"
#include "app/data_entry_screen.h"
#include "app/file_names.h"
#include "app/journal.h"
#include "app/main_menu.h"
#include "app/print_job.h"
#include "app/printer_default.h"
#include "app/printing_notice.h"
#include "app/response_commands.h"
#include "app/shell_state.h"
#include "app/shell_windows.h"
#include "dialogs/dialogs.h"
#include "entry/picture.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "help/help_index.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "screen/keyboard.h"
#include "screen/window_table.h"

#ifndef VORN_VERSION
#define VORN_VERSION "0"
#endif

namespace app {

namespace {

constexpr int kUsageStatus = 1;
constexpr int kLoadFailureStatus = 1;

// The error may quote a file's bytes (a --keys token, a loader's line): it
// goes to the terminal safe, as every message does.
void WriteError(const std::string& error, bool withUsage) {
  std::string text = "vornforms: " + platform::SafeForTerminal(error) + "\n";
  if (withUsage) text += UsageLine();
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
    WriteError(message, false);
    if (!platform::BiosKeyWaiting()) platform::ProcessExit(kLoadFailureStatus);
  }
  dialogs::ShowErrorNotice(message.c_str());
  if (!headless) {
    platform::StopPlatform();
    WriteError(message, false);
  }
  platform::ProcessExit(kLoadFailureStatus);
}

void CopyTitle(char* dest, const char* title) {
  std::snprintf(dest, kTitleRoom, "%s", title);
}

// Put off until the first frame is out, as nothing of them shows before a
// key asks for it: the help files, looked for in up to four directories
// each, and the printer, whose default is an lp found in any directory of
// PATH.
std::string gProgramPath;
CommandLine gStartLine;
// The start's look-ups, from the prompt file to the help files: a directory
// of thousands of answer sets is read once at most, and not at all when
// every name is there as given.
std::optional<platform::DosLookupScope> gStartLookups;

void AfterTheFirstFrame() {
  ApplyPrintOptions(gStartLine);
  help::OpenHelpFiles(help::LocateHelpFile("VRNHELP.HLP", gProgramPath),
                      help::LocateHelpFile("VRNHELP.NDX", gProgramPath));
  gStartLookups.reset();
}

// Ends the start's look-ups however RunProgram is left (a test's exit).
struct StartLookupsEnd {
  StartLookupsEnd() { gStartLookups.emplace(); }
  ~StartLookupsEnd() { gStartLookups.reset(); }
  StartLookupsEnd(const StartLookupsEnd&) = delete;
  StartLookupsEnd& operator=(const StartLookupsEnd&) = delete;
};

}  // namespace

void ApplyPrintOptions(const CommandLine& line) {
  const std::string printer =
      line.printerGiven ? line.printer : DefaultPrinterDestination(std::getenv("PATH"));
  platform::SetPrinterDestination(printer);
  PrintSettings print;
  if (line.printFormat.empty())
    print.format = DefaultPrintFormat(printer, line.printerGiven);
  else
    print.format = line.printFormat == "pdf" ? PrintFormat::Pdf : PrintFormat::Raw;
  print.render.paper = line.paper;
  ResetPrintJobs();  // a run numbers its PDF files from the first
  SetPrintSettings(print);
}

bool LoadPromptAndFormFiles(std::string& message, bool& tooDeep) {
  if (!prompts::LoadPromptFile(gShell.promptFileName.c_str(), message, nullptr, &tooDeep)) {
    return false;
  }
  CopyTitle(gShell.promptTitle, prompts::gPrompts.promptTitle);
  if (!forms::LoadFormFile(gShell.formFileName, message)) return false;
  CopyTitle(gShell.formTitle, forms::gForms.title);
  return true;
}

int RunProgram(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error)) {
    WriteError(error, true);
    return kUsageStatus;
  }
  if (line.help) {
    platform::StdoutWrite(HelpText());
    return 0;
  }
  if (line.version) {
    platform::StdoutWrite("vornforms " VORN_VERSION "\n");
    return 0;
  }
  if (!line.completion.empty()) {
    std::string script;
    if (!CompletionScript(line.completion, script, error)) {
      WriteError(error, true);
      return kUsageStatus;
    }
    platform::StdoutWrite(script);
    return 0;
  }
  if (line.promptFile.empty()) {
    platform::StdoutWrite("You must specify the name of the Prompt file to be loaded.\n");
    return kUsageStatus;
  }

  // 1. File names.
  DeriveFileNames(line.promptFile.c_str(), line.formFile.empty() ? nullptr : line.formFile.c_str());
  if (IsBatch(line)) return RunBatchCommand(line, argv[0]);
  const StartLookupsEnd startLookups;
  // 2. One line end, so that the shell's prompt line is not overwritten.
  platform::StdoutWrite("\n");

  // 3. The screen, on a cleared display.
  platform::PlatformOptions options;
  options.backend = line.headless ? platform::Backend::Headless : platform::Backend::Terminal;
  options.mono = line.mono;
  options.dumpFile = line.dumpFile;
  options.recordFile = line.recordFile;
  if (!platform::StartPlatform(options, error)) {
    WriteError(error, false);
    return kUsageStatus;
  }
  InstallPrintingNotice();
  if (!line.keys.empty()) platform::SetKeyScript(std::move(line.keys));
  gStartLine = line;
  screen::InitScreen(0);
  entry::SetAccents(line.accents);

  // 4, 5. The prompt file, then the form file with its control file.
  std::string message;
  bool tooDeep = false;
  if (!LoadPromptAndFormFiles(message, tooDeep)) {
    if (tooDeep) AbortWithText("Parser stack overflow.");
    FailLoad(message);
  }

  // 6, 7. The fixed windows and the data-entry hooks.
  OpenShellWindows();
  InstallDataEntryHooks();

  // 8. The menu tree and its hooks.
  BuildMenuTree();

  // 9, 10. Help (and the printer). Missing help files do not stop the
  // program; asking for help reports them.
  gProgramPath = argv[0];
  platform::AfterFirstFrame(AfterTheFirstFrame);
  InstallHelpHook();
  screen::SetHelpTopic("general help");

  // 11, 12. The data-entry screen and its run, which the Quit command ends.
  LayoutDataEntryScreen();
  FinishInterruptedImportAtStart();
  // The crash journal: for a person at a terminal, not for a key script.
  if (!line.headless && StartJournal()) OfferJournal();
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

void AbortWithText(const char* text) {
  platform::StdoutWrite(text);
  platform::ProcessExit(2);
}

}  // namespace app
