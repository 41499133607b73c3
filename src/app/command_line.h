// The command line: the prompt file and optional form file names, and the
// GNU-style options that choose the terminal or headless screen, scripted
// and recorded keys, snapshots and the printer.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"

namespace app {

struct CommandLine {
  std::string promptFile;  // "" when none was given
  std::string formFile;    // "" for the prompt file's name with .frm
  bool headless = false;
  bool mono = false;
  bool accents = false;  // --accents, or VORNFORMS_ACCENTS=1 in the environment
  bool help = false;
  bool version = false;
  bool printerGiven = false;
  std::string printer;                     // --printer=DEST
  std::string printFormat;                 // --print-format=pdf|raw, lower case; "" when not given
  std::string paper;                       // --paper=NAME
  std::string keysFile;                    // --keys=FILE
  std::string recordFile;                  // --record=FILE
  std::string dumpFile;                    // --dump=FILE
  std::vector<platform::ScriptItem> keys;  // the parsed --keys file

  // The batch commands, which run without the screen; at most one is given.
  bool check = false;                       // --check
  bool print = false;                       // --print[=NAME,...]
  std::vector<std::string> printNames;      // the names given to --print (none: every set)
  bool responsesOnly = false;               // --responses-only
  std::string exportFile;                   // --export=FILE ("-": standard output)
  std::string format = "csv";               // --format=csv|json|xlsx
  std::vector<std::string> setNames;        // --sets=NAME,... (none: every set)
  std::string formulas = "quote";           // --formulas=quote|keep (export and import)
  std::string importFile;                   // --import=FILE
  std::string namePattern = "ROW####.RSP";  // --names=PATTERN
  bool skipBad = false;                     // --skip-bad
  bool replace = false;                     // --replace
  bool zeroFill = false;                    // --zero-fill

  // The browser front-end: --serve[=ADDR:PORT] and its options.
  bool serve = false;
  std::string serveAddress;  // "" for the default, 127.0.0.1:8080
  std::string tokenFile;     // --token-file=FILE
  int idleMinutes = 480;     // --idle-time=MINUTES
  int workerFd = -1;         // the hidden --web-worker=FD of a session's worker
  std::string completion;    // the hidden --completion=bash|zsh
};

// One option as --help shows it, for the shells' completion scripts.
struct OptionFacts {
  std::vector<std::string> names;    // "-h", "--help"
  bool takesValue = false;           // --keys=FILE, --keys FILE
  bool valueOptional = false;        // --print[=NAME,...]: only after "="
  std::string valueName;             // "FILE", "NAME,..."; "" for a flag
  std::vector<std::string> choices;  // the values it takes, when they are few
  std::string description;           // the help text on one line
};

// Parses the arguments after the program's name. An option's value follows
// "=" or comes as the next argument; "--" alone ends the options. Returns
// false with a one-line reason in `error` for an unknown option, an option
// without its value (or with an empty one), a value given to an option that
// takes none, more arguments than PROMPTFILE and FORMFILE, a --keys file that
// cannot be read or parsed, a --dump file that cannot be written, a
// --record file that cannot be created or already holds a file, a
// --print-format other than pdf or raw, or a --paper size libpaper does
// not know.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

// "Usage: vornforms [options] PROMPTFILE [FORMFILE]"
const char* UsageLine();
// The --help text: the usage line, every option and the exit statuses.
std::string HelpText();
// The options the --help text lists, in its order.
std::vector<OptionFacts> Options();

}  // namespace app
