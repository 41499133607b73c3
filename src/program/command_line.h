// The parser of the command line: GNU-style options, their help text and
// the checks made before anything starts.
#pragma once

#include <string>
#include <vector>

#include "session/command_line.h"

namespace program {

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
bool ParseCommandLine(int argc, char** argv, session::CommandLine& line, std::string& error);

// "Usage: vornforms [options] PROMPTFILE [FORMFILE]"
const char* UsageLine();
// The --help text: the usage line, every option and the exit statuses.
std::string HelpText();
// The options the --help text lists, in its order.
std::vector<OptionFacts> Options();

}  // namespace program
