// The command line as parsed: the prompt file and optional form file names,
// and the options that choose the terminal or headless screen, scripted and
// recorded keys, snapshots, the printer, the batch commands and the browser
// front-end. Every front-end starts its session from one.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"

namespace session {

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
  std::string header = "names";             // --header=names|labels|both (export)
  std::string delimiter;                    // --delimiter=,|; (import); "" from the header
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

}  // namespace session
