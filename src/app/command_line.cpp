// Command-line parsing. Files named by options are checked here, before the
// screen starts, so a mistyped name is reported on a terminal that is still
// in its ordinary state.
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace app {

namespace {

// Options that take a value, and where it goes.
struct ValueOption {
  const char* name;
  // A pointer to member, not to a string: the parser applies it to the CommandLine being filled,
  // so the table itself holds no state.
  std::string CommandLine::*target;
};
const ValueOption kValueOptions[] = {
    {"--printer", &CommandLine::printer},
    {"--keys", &CommandLine::keysFile},
    {"--record", &CommandLine::recordFile},
    {"--dump", &CommandLine::dumpFile},
};

struct FlagOption {
  const char* name;
  bool CommandLine::*target;
};
const FlagOption kFlagOptions[] = {
    {"--headless", &CommandLine::headless},
    {"--mono", &CommandLine::mono},
    {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
};

// Fills `line.keys` from the file already named in `line.keysFile`. An unreadable file is reported
// with the system's reason, a bad script with the parser's.
bool ReadKeys(CommandLine& line, std::string& error) {
  std::ifstream in(line.keysFile, std::ios::binary);
  if (!in) {
    error = "cannot read --keys file " + line.keysFile + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  // An empty file sets only the failbit of `text`, which is not tested, so the parser is given an
  // empty string.
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read --keys file " + line.keysFile;
    return false;
  }
  std::string reason;
  if (!platform::ParseKeyScript(text.str(), line.keys, reason)) {
    error = "--keys file " + line.keysFile + ", " + reason;
    return false;
  }
  return true;
}

// The file is created when missing (and left as it was otherwise), so that
// the platform's later open cannot fail for want of permission.
bool CheckWritable(const char* option, const std::string& file, std::string& error) {
  FILE* f = std::fopen(file.c_str(), "ab");
  if (f == nullptr) {
    error = std::string("cannot write ") + option + " file " + file + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(f);
  return true;
}

}  // namespace

// Works in two passes: the loop only sorts arguments into `line`, and files are touched after
// every argument has been accepted. On false, `line` may be partly filled.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Only two dashes make an option: "-x" and an empty argument are positional, and so is
    // "--mono" once a bare "--" has been seen.
    if (optionsEnded || arg.substr(0, 2) != "--") {
      line.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    size_t eq = arg.find('=');
    // Without "=", `eq` is npos and the name is the whole argument. Only the first "=" divides, so
    // "--printer=a=b" has the value "a=b".
    std::string_view name = arg.substr(0, eq);
    bool known = false;
    for (const ValueOption& option : kValueOptions) {
      if (name != option.name) continue;
      known = true;
      // Refuses both "--dump" and "--dump=": in the second, `eq` is 6 and the size 7. An empty
      // string in `line` therefore means that the option was not given.
      if (eq == std::string_view::npos || eq + 1 == arg.size()) {
        error = std::string("option ") + option.name + " needs a value (" + option.name + "=" +
                (option.target == &CommandLine::printer ? "DEST" : "FILE") + ")";
        return false;
      }
      // An option given again replaces the earlier value.
      line.*option.target = std::string(arg.substr(eq + 1));
      if (option.target == &CommandLine::printer) line.printerGiven = true;
    }
    for (const FlagOption& option : kFlagOptions) {
      if (name != option.name) continue;
      known = true;
      // Even "--mono=" with nothing after it is refused.
      if (eq != std::string_view::npos) {
        error = std::string("option ") + option.name + " takes no value";
        return false;
      }
      line.*option.target = true;
    }
    if (!known) {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  // Asking for help or the version skips the file checks, so no keys are read and no file is
  // created. A wrong option anywhere in the arguments has still been refused by now.
  if (line.help || line.version) return true;
  // The keys come first, so a bad script leaves the record and dump files uncreated. A dump file
  // that fails comes after the record file, which may then have been created already.
  if (!line.keysFile.empty() && !ReadKeys(line, error)) return false;
  if (!line.recordFile.empty() && !CheckWritable("--record", line.recordFile, error)) return false;
  if (!line.dumpFile.empty() && !CheckWritable("--dump", line.dumpFile, error)) return false;
  return true;
}

// HelpText repeats this line as its own first line; a change to one needs the same change in the
// other.
const char* UsageLine() {
  return "Usage: vornforms [options] PROMPTFILE [FORMFILE]\n";
}

// Written by hand, not built from the option tables: an option added there appears here only when
// its text is added too. The adjacent literals join into one string, so each line needs its own
// "\n".
const char* HelpText() {
  return "Usage: vornforms [options] PROMPTFILE [FORMFILE]\n"
         "Fills in the prompts of PROMPTFILE (.pro is added when the name has no\n"
         "extension) and merges the answers into FORMFILE (default: PROMPTFILE.frm).\n"
         "\n"
         "Options:\n"
         "  --printer=DEST  send printer output to DEST: a file (appended to), or\n"
         "                  |COMMAND to pipe each print job to COMMAND\n"
         "  --keys=FILE     play the keystrokes written in FILE before the keyboard\n"
         "  --record=FILE   write every key typed on the keyboard to FILE\n"
         "  --headless      run without a terminal; when the keys are used up the\n"
         "                  program ends with status 3\n"
         "  --dump=FILE     write screen snapshots to FILE (at each <Snap> key and\n"
         "                  at the end)\n"
         "  --mono          behave as on a monochrome adapter\n"
         "  --help          show this text\n"
         "  --version       show the program's version\n"
         "\n"
         "Exit status: 0 after Quit; 1 for a usage error, a file that fails to load or\n"
         "a fatal error; 2 when a formula is too deeply nested; 3 when --headless\n"
         "keys are used up.\n";
}

}  // namespace app
