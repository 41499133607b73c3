// Start-up of a session (see start_up.h).
#include "session/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "entry/picture.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/print_job.h"
#include "session/printer_default.h"
#include "session/session_state.h"
#include "session/shell_windows.h"

namespace session {
namespace {

// Brings a session up in stages: print settings, screen, prompt and form files, then the windows
// and the answer fields. StartSession drives the stages and stops when a file fails to load;
// gSession brings the file names in and takes the titles. A flag set with the print options is
// kept for the end of the run, where it decides whether destinations are reported.
void CopyTitle(char* dest, const char* title) {
  // A longer title is cut to 80 characters and still ends in a zero; dest must have room for
  // kTitleRoom bytes.
  std::snprintf(dest, kTitleRoom, "%s", title);
}

bool gPrinterByDefault = false;

}  // namespace

void ApplyPrintOptions(const CommandLine& line) {
  gPrinterByDefault = !line.printerGiven;
  const std::string printer =
      line.printerGiven ? line.printer : DefaultPrinterDestination(std::getenv("PATH"));
  platform::SetPrinterDestination(printer);
  PrintSettings print;
  // Without a given format the choice rests on the destination and on whether the user named it; a
  // given one means Raw unless it is exactly "pdf".
  if (line.printFormat.empty())
    print.format = DefaultPrintFormat(printer, line.printerGiven);
  else
    print.format = line.printFormat == "pdf" ? PrintFormat::Pdf : PrintFormat::Raw;
  print.render.paper = line.paper;
  ResetPrintJobs();  // a run numbers its PDF files from the first
  SetPrintSettings(print);
}

void SayWherePrintsWent() {
  if (!gPrinterByDefault) return;
  for (const std::string& dest : platform::PrintedDestinations()) {
    std::string where;
    if (dest[0] == '|') {
      where = "were sent to " + dest.substr(1);
    } else {
      // With an error_code, a path that cannot be resolved is reported in `failed`, and the
      // destination is then shown as it stands.
      std::error_code failed;
      const std::filesystem::path path = std::filesystem::absolute(dest, failed);
      where = "were appended to " + (failed ? dest : path.string());
    }
    const std::string text =
        "vornforms: the printed forms " + platform::SafeForTerminal(where) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

platform::Status LoadPromptAndFormFiles() {
  if (platform::Status loaded = prompts::LoadPromptFile(gSession.promptFileName.c_str()); !loaded) {
    return loaded;
  }
  CopyTitle(gSession.promptTitle, prompts::gPrompts.promptTitle);
  std::string message;
  if (!forms::LoadFormFile(gSession.formFileName, message)) {
    return platform::Status::FileError(message, gSession.formFileName);
  }
  CopyTitle(gSession.formTitle, forms::gForms.title);
  return {};
}

bool StartSession(const CommandLine& line, std::string& message) {
  ApplyPrintOptions(line);
  screen::InitScreen(0);
  entry::SetAccents(line.accents);
  if (const platform::Status loaded = LoadPromptAndFormFiles(); !loaded) {
    if (prompts::IsTooDeep(loaded)) AbortWithText(loaded.message().c_str());
    message = loaded.message();
    return false;
  }
  // The files must be loaded by now: the main window gets one buffer row per prompt, counted in
  // gPrompts.promptsOnScreen.
  OpenShellWindows();
  LayoutDataEntryScreen();
  return true;
}

void AbortWithText(const char* text) {
  platform::StdoutWrite(text);
  platform::ProcessExit(2);
}

}  // namespace session
