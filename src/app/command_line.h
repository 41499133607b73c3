// The command line: the prompt file and optional form file names, and the
// options (arguments that start with "--") that choose the terminal or
// headless screen, scripted and recorded keys, snapshots and the printer.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"

namespace app {

struct CommandLine {
  std::vector<std::string> positional;  // prompt file, form file, ignored rest
  bool headless = false;
  bool mono = false;
  bool help = false;
  bool version = false;
  bool printerGiven = false;
  std::string printer;                     // --printer=DEST
  std::string keysFile;                    // --keys=FILE
  std::string recordFile;                  // --record=FILE
  std::string dumpFile;                    // --dump=FILE
  std::vector<platform::ScriptItem> keys;  // the parsed --keys file
};

// Parses the arguments after the program's name. Returns false with a
// one-line reason in `error` for an unknown option, an option without its
// value, a --keys file that cannot be read or parsed, or a --record or
// --dump file that cannot be written. "--" alone ends the options.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

// "Usage: vornforms [options] PROMPTFILE [FORMFILE]"
const char* UsageLine();
// The --help text: the usage line and every option.
const char* HelpText();

}  // namespace app
