// Command-line parsing, with CLI11 doing the GNU-style work and writing the
// --help text from the same table. Files named by options are checked here,
// before the screen starts, so a mistyped name is reported on a terminal that
// is still in its ordinary state.
#include "program/command_line.h"

#include <sys/stat.h>

// CLI11 includes <iostream>, whose static object sets up the eight standard
// streams and the classic locale before main: a tenth of a millisecond of
// every start, though the program never writes to those streams and most
// starts never build the parser. With libstdc++, the header's declarations
// are made here instead and the streams are set up (StandardStreams) only
// where the parser is built.
#include <istream>
#include <ostream>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
#ifdef _GLIBCXX_USE_WCHAR_T
extern wistream wcin;
extern wostream wcout;
extern wostream wcerr;
extern wostream wclog;
#endif
}  // namespace std
#endif
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pdf/paper.h"
#include "platform/file_uses.h"
#include "session/file_names.h"
#include "session/output_files.h"

namespace program {

using session::CommandLine;

namespace {

constexpr const char* kUsage = "Usage: vornforms [options] PROMPTFILE [FORMFILE]\n";

constexpr const char* kDescription =
    "Fills in the prompts of PROMPTFILE (.pro is added when the name has no\n"
    "extension) and merges the answers into FORMFILE (default: PROMPTFILE.frm).\n";

constexpr const char* kFooter =
    "Exit status: 0 after Quit; 1 for a usage error, a file that fails to load or\n"
    "a fatal error; 2 when a formula is too deeply nested; 3 when --headless\n"
    "keys are used up. --check: 0 clean, 1 errors, 4 warnings only. --print,\n"
    "--export, --import: 0 done, 1 nothing done (the reason on standard error),\n"
    "4 done with answer sets or rows passed over (each one reported).\n"
    "\n"
    "Examples:\n"
    "  vornforms TAX                              fill in TAX.pro, merge into TAX.frm\n"
    "  vornforms --check TAX                      report every problem of its files\n"
    "  vornforms --print --printer=all.prn TAX    print every saved answer set\n"
    "  vornforms --export=sets.csv TAX            the answer sets as CSV\n"
    "  vornforms --import=sets.csv TAX            one answer set per CSV row\n"
    "\n"
    "--printer, --print-format, --paper and --accents are also read from the\n"
    "configuration files $XDG_CONFIG_HOME/vornforms/config (~/.config/vornforms/\n"
    "config when XDG_CONFIG_HOME is unset), then /etc/vornforms/config, as lines\n"
    "such as \"paper = a4\" or \"accents = true\"; the command line wins.\n";

// The values of the options that take one of a few words.
struct Choices {
  const char* option;
  std::vector<std::string> values;
};
const std::vector<Choices>& OptionChoices() {
  static const std::vector<Choices> choices = {
      {"--print-format", {"pdf", "raw"}}, {"--format", {"csv", "json", "xlsx"}},
      {"--formulas", {"quote", "keep"}},  {"--header", {"names", "labels", "both"}},
      {"--delimiter", {",", ";"}},
  };
  return choices;
}
const std::vector<std::string>& ChoicesOf(std::string_view option) {
  static const std::vector<std::string> none;
  for (const Choices& c : OptionChoices())
    if (option == c.option) return c.values;
  return none;
}
bool IsChoiceOf(std::string_view option, const std::string& value) {
  const std::vector<std::string>& values = ChoicesOf(option);
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The configuration files, the site's first: CLI11 reads the list from its
// end, and a value read once is not read again, so the user's file wins over
// the site's and the command line over both.
constexpr const char* kSiteConfig = "/etc/vornforms/config";
std::vector<std::string> ConfigFiles() {
  std::vector<std::string> files = {kSiteConfig};
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules
  // say.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] == '/')
    files.push_back(std::string(xdg) + "/vornforms/config");
  else if (home != nullptr && home[0] != '\0')
    files.push_back(std::string(home) + "/.config/vornforms/config");
  return files;
}
bool AnyConfigFile() {
  for (const std::string& file : ConfigFiles()) {
    struct stat st;
    if (::stat(file.c_str(), &st) == 0) return true;
  }
  return false;
}
// The options a configuration file may set: the defaults a site sets once.
constexpr const char* kConfigurable[] = {"--printer", "--print-format", "--paper", "--accents"};

// The help lists options as "--name=VALUE", the form the program documents,
// under the usage line; positional arguments are in the usage line only.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(18); }
  std::string make_option_name(const CLI::Option* opt, bool positional) const override {
    std::string names = opt->get_name(positional, true);  // "-h,--help"
    const size_t brace = names.find('{');                 // a flag's default value: "--print{}"
    if (brace != std::string::npos) names.erase(brace, names.find('}', brace) + 1 - brace);
    const size_t comma = names.find(',');
    if (comma != std::string::npos) names.insert(comma + 1, " ");
    return names;
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_option_text();
  }
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string text = std::string(kUsage) + app->get_description() + make_groups(app, mode) +
                       "\n" + app->get_footer();
    // Groups come with two empty lines after them; one will do.
    for (size_t at; (at = text.find("\n\n\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }
};

// Every option of the program. An option with a value shows it in its
// option text ("=FILE"); a flag has none.
void DefineOptions(CLI::App& cli, CommandLine& line) {
  cli.add_option("PROMPTFILE", line.promptFile)->group("");
  cli.add_option("FORMFILE", line.formFile)->group("");

  const char* kOptions = "Options";
  cli.add_option("--printer", line.printer,
                 "send printer output to DEST: a file (appended to; a new\n"
                 "PDF file for each print when DEST ends in .pdf), or\n"
                 "|COMMAND to pipe each print job to COMMAND")
      ->option_text("=DEST")
      ->group(kOptions);
  cli.add_option("--print-format", line.printFormat,
                 "what DEST receives: pdf (the forms as PDF pages) or raw\n"
                 "(the printer codes as they are); default: pdf for a\n"
                 "FILE.pdf and for lp chosen without --printer, else raw")
      ->option_text("=FORMAT")
      ->group(kOptions);
  cli.add_option("--paper", line.paper,
                 "paper size of PDF pages (a4, letter, legal ...);\n"
                 "default: PAPERSIZE, else /etc/papersize")
      ->option_text("=NAME")
      ->group(kOptions);
  cli.add_option("--keys", line.keysFile, "play the keystrokes written in FILE before the keyboard")
      ->option_text("=FILE")
      ->group(kOptions);
  cli.add_option("--record", line.recordFile,
                 "write every key the program reads (those of --keys\n"
                 "too) to FILE, which must not exist yet")
      ->option_text("=FILE")
      ->group(kOptions);
  cli.add_flag("--headless", line.headless,
               "run without a terminal; when the keys are used up the\n"
               "program ends with status 3")
      ->group(kOptions);
  cli.add_option("--dump", line.dumpFile,
                 "write screen snapshots to FILE (emptied first), at each\n"
                 "<Snap> key and at the end")
      ->option_text("=FILE")
      ->group(kOptions);
  cli.add_flag("--mono", line.mono, "behave as on a monochrome adapter (also NO_COLOR)")
      ->group(kOptions);
  cli.add_flag("--accents", line.accents,
               "let text fields take the accented and other letters of\n"
               "the PC character set (also VORNFORMS_ACCENTS=1)")
      ->group(kOptions);
  std::string files;
  for (const std::string& file : ConfigFiles()) files += (files.empty() ? "" : "\n") + file;
  cli.set_config("--config", files,
                 "read --printer, --print-format, --paper and --accents\n"
                 "from FILE instead of the configuration files")
      ->option_text("=FILE")
      ->delimiter('\n')
      ->group(kOptions);
  cli.add_flag("-h,--help", line.help, "show this text")->group(kOptions);
  cli.add_flag("--version", line.version, "show the program's version")->group(kOptions);
  const char* kBatch = "Batch commands (no screen, no terminal needed)";
  CLI::Option* check = cli.add_flag("--check", line.check,
                                    "report every problem of the prompt, form, control,\n"
                                    "index, response and help files as FILE:LINE: lines")
                           ->group(kBatch);
  CLI::Option* print = cli.add_flag("--print{}", line.printNames,
                                    "print the named answer sets (every indexed one\n"
                                    "without a name) to --printer, as Print does")
                           ->option_text("[=NAME,...]")
                           ->delimiter(',')
                           ->group(kBatch);
  CLI::Option* exporting = cli.add_option("--export", line.exportFile,
                                          "write the answer sets to FILE (- for standard\n"
                                          "output) as CSV, or JSON with --format=json")
                               ->option_text("=FILE")
                               ->group(kBatch);
  CLI::Option* importing =
      cli.add_option("--import", line.importFile, "make one answer set of each row of the CSV FILE")
          ->option_text("=FILE")
          ->group(kBatch);
  const char* kServe = "Browser front-end";
  // A value only after "=": in "--serve TAX" TAX is the prompt file.
  CLI::Option* serve = cli.add_flag("--serve{}", line.serveAddress,
                                    "serve the prompts to web browsers on ADDR:PORT\n"
                                    "(default 127.0.0.1:8080); another address than\n"
                                    "the loopback one needs the access token")
                           ->option_text("[=ADDR:PORT]")
                           ->group(kServe);
  cli.add_option("--token-file", line.tokenFile,
                 "--serve: the access token is the first line of FILE\n"
                 "(default: a random one, printed in the URL)")
      ->option_text("=FILE")
      ->needs(serve)
      ->group(kServe);
  cli.add_option("--idle-time", line.idleMinutes,
                 "--serve: a browser session idle this long ends, its\n"
                 "answers kept in the journal (default 480)")
      ->option_text("=MINUTES")
      ->check(CLI::Range(1, 10080))
      ->needs(serve)
      ->group(kServe);
  CLI::Option* worker = cli.add_option("--web-worker", line.workerFd)->group("");
  // Prints the completion script of a shell, made from this table.
  CLI::Option* completion = cli.add_option("--completion", line.completion)->group("");
  const std::vector<CLI::Option*> commands = {check, print,  exporting, importing,
                                              serve, worker, completion};
  for (CLI::Option* command : commands) {
    for (const char* interactive : {"--keys", "--record", "--dump", "--headless", "--mono"}) {
      command->excludes(interactive);
    }
    for (CLI::Option* other : commands) {
      if (other != command) command->excludes(other);
    }
  }

  const char* kBatchOptions = "Batch options";
  cli.add_flag("--responses-only", line.responsesOnly,
               "--print: only the answers, as the menu question's Y")
      ->needs(print)
      ->group(kBatchOptions);
  cli.add_option("--format", line.format,
                 "--export: csv (the default), json, or xlsx (a workbook\n"
                 "a spreadsheet opens without changing a value)")
      ->option_text("=FORMAT")
      ->needs(exporting)
      ->group(kBatchOptions);
  cli.add_option("--header", line.header,
                 "--export: the CSV header names the fields (names, the\n"
                 "default), gives the prompts' texts (labels), or both rows")
      ->option_text("=ROWS")
      ->check(CLI::IsMember(ChoicesOf("--header")))
      ->needs(exporting)
      ->group(kBatchOptions);
  cli.add_option("--sets", line.setNames, "--export: only the named answer sets")
      ->option_text("=NAME,...")
      ->delimiter(',')
      ->needs(exporting)
      ->group(kBatchOptions);
  cli.add_option("--formulas", line.formulas,
                 "--export, --import: quote (the default: a ' before each\n"
                 "cell a spreadsheet would run as a formula, taken away\n"
                 "again on import) or keep (cells as they are)")
      ->option_text("=HOW")
      ->check(CLI::IsMember(ChoicesOf("--formulas")))
      ->group(kBatchOptions);
  cli.add_option("--names", line.namePattern,
                 "--import: names for rows without a name column, the\n"
                 "run of # the row's number (default ROW####.RSP)")
      ->option_text("=PATTERN")
      ->check([](const std::string& pattern) {
        return pattern.find('#') == std::string::npos ? "the pattern has no # for the row number"
                                                      : "";
      })
      ->needs(importing)
      ->group(kBatchOptions);
  cli.add_option("--delimiter", line.delimiter,
                 "--import: the CSV's separator, , or ; (default: the one\n"
                 "its header row uses)")
      ->option_text("=CHAR")
      ->check(CLI::IsMember(ChoicesOf("--delimiter")))
      ->needs(importing)
      ->group(kBatchOptions);
  cli.add_flag("--skip-bad", line.skipBad, "--import: write the good rows, report the others")
      ->needs(importing)
      ->group(kBatchOptions);
  cli.add_flag("--replace", line.replace, "--import: replace answer sets that exist")
      ->needs(importing)
      ->group(kBatchOptions);
  cli.add_flag("--zero-fill", line.zeroFill,
               "--import: put back the leading zeros of a value that\n"
               "leaves the last digit places of its picture empty")
      ->needs(importing)
      ->group(kBatchOptions);
}

void MakeParser(CLI::App& cli, CommandLine& line) {
  cli.name("vornforms");
  cli.description(kDescription);
  cli.footer(kFooter);
  cli.set_help_flag();             // --help is an ordinary flag: the program prints the text
  cli.allow_extras();              // extra arguments get the program's own message
  cli.allow_config_extras(false);  // a name no option has is a mistake
  cli.formatter(std::make_shared<HelpFormatter>());
  DefineOptions(cli, line);
  // The last of an option given twice counts; lists gather every value.
  for (CLI::Option* opt : cli.get_options()) {
    const std::string name = opt->get_name();
    opt->configurable(std::find_if(std::begin(kConfigurable), std::end(kConfigurable),
                                   [&](const char* c) { return name == c; }) !=
                      std::end(kConfigurable));
    if (opt->get_delimiter() != '\0') {
      // One value (which the commas split) per occurrence, never the
      // arguments after it.
      if (opt->get_expected_max() > 0) opt->expected(1)->allow_extra_args(false);
      opt->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    } else if (opt->get_expected_max() > 0) {
      opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
}

// What CLI11 would take in its own way: an empty value, "--name=" (it would
// take the next argument instead) or "--name" and "" (it would take the
// empty text), and a value given to a flag.
bool CheckEqualsForms(const CLI::App& cli, int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") break;
    size_t eq = arg.find('=');
    if (arg.substr(0, 2) != "--") continue;
    if (eq == std::string_view::npos) {
      const CLI::Option* opt = cli.get_option_no_throw(std::string(arg));
      if (opt != nullptr && opt->get_expected_max() > 0 && i + 1 < argc && argv[i + 1][0] == '\0') {
        error = "option " + std::string(arg) + " needs a value (" + std::string(arg) +
                opt->get_option_text() + ")";
        return false;
      }
      continue;
    }
    std::string name(arg.substr(0, eq));
    const CLI::Option* opt = cli.get_option_no_throw(name);
    if (opt == nullptr) continue;  // unknown: reported after the parse
    const bool flag = opt->get_expected_max() == 0 && opt->get_option_text().empty();
    if (flag) {
      error = "option " + name + " takes no value";
      return false;
    }
    if (eq + 1 == arg.size()) {
      error = "option " + name + " needs a value (" + name + opt->get_option_text() + ")";
      return false;
    }
  }
  return true;
}

// A key script is typed by hand or recorded: a few thousand keys. Far more
// is not a key script (a device without end, a file given by mistake).
constexpr size_t kMostKeyScriptBytes = 4 << 20;

bool ReadKeys(CommandLine& line, std::string& error) {
  std::string text;
  if (platform::Status read = platform::DosReadInput(line.keysFile, text, kMostKeyScriptBytes);
      !read) {
    error = "cannot read --keys file " + line.keysFile + ": " + read.message();
    return false;
  }
  std::string reason;
  if (!platform::ParseKeyScript(text, line.keys, reason)) {
    error = "--keys file " + line.keysFile + ", " + reason;
    return false;
  }
  return true;
}

// The files the output options write are the user's to choose, but never
// the program's own files nor its answer sets, whatever their names' case.
bool CheckOutputFiles(const CommandLine& line, std::string& error) {
  const struct {
    const char* option;
    const std::string& file;
    bool written;
  } outputs[] = {
      {"--export", line.exportFile, line.exportFile != "-"},
      {"--printer", line.printer, line.printer.substr(0, 1) != "|"},
      {"--dump", line.dumpFile, true},
      {"--record", line.recordFile, true},
  };
  bool derived = false;
  for (const auto& o : outputs) {
    if (o.file.empty() || !o.written) continue;
    if (!derived) {
      session::DeriveFileNames(line.promptFile.c_str(),
                               line.formFile.empty() ? nullptr : line.formFile.c_str());
      derived = true;
    }
    const std::string problem = session::OutputFileProblem(o.file);
    if (!problem.empty()) {
      error = std::string("cannot write ") + o.option + " file " + o.file + ": " + problem;
      return false;
    }
  }
  return true;
}

// The dump file is created when missing, so that the platform's later open
// (which empties it) cannot fail for want of permission.
bool CheckDumpFile(const std::string& file, std::string& error) {
  std::string why;
  if (platform::DosPrepareOutput(platform::FileUse::Dump, file, why)) return true;
  error = "cannot write --dump file " + file + ": " + why;
  return false;
}

// A recording is a session that cannot be typed again: an existing regular
// file is never replaced. A device or a FIFO (a terminal, a pipe to another
// program) holds no earlier recording and is written to as it is.
bool CreateRecordFile(const std::string& file, std::string& error) {
  std::string why;
  if (platform::DosPrepareOutput(platform::FileUse::Record, file, why)) return true;
  if (why == std::strerror(EEXIST)) {
    error = "--record file " + file +
            " already exists; an earlier recording is never replaced: remove it or name "
            "another file";
  } else {
    error = "cannot create --record file " + file + ": " + why;
  }
  return false;
}

// PROMPTFILE, or PROMPTFILE FORMFILE, and nothing that could be an option:
// how the program is started almost every time. These arguments are taken
// as the parser takes them, without building it (two dozen options, their
// rules and their help text) first.
bool OnlyFileNames(int argc, char** argv) {
  if (argc < 2 || argc > 3) return false;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '\0' || argv[i][0] == '-') return false;
  return true;
}

// What the standard streams' static object would have done before main.
void StandardStreams() {
  static const std::ios_base::Init streams;
}

bool ParseOptions(int argc, char** argv, CommandLine& line, std::string& error) {
  StandardStreams();
  CLI::App cli;
  MakeParser(cli, line);
  if (!CheckEqualsForms(cli, argc, argv, error)) return false;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ConfigError& e) {
    std::string files;
    for (const std::string& file : cli.get_option("--config")->as<std::vector<std::string>>()) {
      struct stat st;
      if (::stat(file.c_str(), &st) == 0) files += (files.empty() ? "" : ", ") + file;
    }
    error = "configuration file " + files + ": " + e.what();
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  if (cli.get_option("--formulas")->count() > 0 && line.exportFile.empty() &&
      line.importFile.empty()) {
    error = "--formulas requires --export or --import";
    return false;
  }
  line.printerGiven = cli.get_option("--printer")->count() > 0;
  line.print = cli.get_option("--print")->count() > 0;
  line.serve = cli.get_option("--serve")->count() > 0;
  // "--print" alone leaves one empty name: every set.
  std::erase(line.printNames, std::string());
  for (char& c : line.printFormat)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!line.printFormat.empty() && !IsChoiceOf("--print-format", line.printFormat)) {
    error = "option --print-format takes pdf or raw, not " + line.printFormat;
    return false;
  }
  if (!line.format.empty() && !IsChoiceOf("--format", line.format)) {
    error = "option --format takes csv, json or xlsx, not " + line.format;
    return false;
  }
  if (line.header != "names" && line.format != "csv") {
    error = "option --header is for CSV, not --format=" + line.format;
    return false;
  }
  pdf::Paper paper;
  if (!line.paper.empty() && !pdf::FindPaper(line.paper, paper, error)) {
    error = "option --paper: " + error;
    return false;
  }
  // What the parser left over, in order; it keeps the "--" that ends the
  // options among them.
  bool afterDoubleDash = false;
  for (const std::string& arg : cli.remaining()) {
    if (arg == "--" && !afterDoubleDash) {
      afterDoubleDash = true;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-' && !afterDoubleDash)
      error = "unknown option " + arg;
    else
      error = "unexpected argument " + arg + " (only PROMPTFILE and FORMFILE are taken)";
    return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
  if (OnlyFileNames(argc, argv) && !AnyConfigFile()) {
    line.promptFile = argv[1];
    if (argc == 3) line.formFile = argv[2];
  } else if (!ParseOptions(argc, argv, line, error)) {
    return false;
  }
  if (const char* accents = std::getenv("VORNFORMS_ACCENTS"); accents != nullptr)
    line.accents = line.accents || std::strcmp(accents, "1") == 0;
  // The shells' convention for "no colours": any value but the empty one.
  if (const char* noColor = std::getenv("NO_COLOR"); noColor != nullptr && *noColor != '\0')
    line.mono = true;
  // Without a prompt file the program stops at its message: nothing is made.
  if (line.help || line.version || !line.completion.empty() || line.promptFile.empty()) return true;
  if (!CheckOutputFiles(line, error)) return false;
  if (!line.keysFile.empty() && !ReadKeys(line, error)) return false;
  if (!line.dumpFile.empty() && !CheckDumpFile(line.dumpFile, error)) return false;
  if (!line.recordFile.empty() && !CreateRecordFile(line.recordFile, error)) return false;
  return true;
}

const char* UsageLine() {
  return kUsage;
}

std::string HelpText() {
  StandardStreams();
  CLI::App cli;
  CommandLine unused;
  MakeParser(cli, unused);
  return cli.help();
}

std::vector<OptionFacts> Options() {
  StandardStreams();
  CLI::App cli;
  CommandLine unused;
  MakeParser(cli, unused);
  std::vector<OptionFacts> options;
  for (const CLI::Option* opt : cli.get_options()) {
    if (opt->get_group().empty() || opt->get_positional()) continue;
    OptionFacts facts;
    for (const std::string& name : opt->get_snames()) facts.names.push_back("-" + name);
    for (const std::string& name : opt->get_lnames()) facts.names.push_back("--" + name);
    std::string text = opt->get_option_text();  // "=FILE", "[=NAME,...]"
    facts.valueOptional = text.rfind("[=", 0) == 0;
    facts.takesValue = opt->get_expected_max() > 0 || facts.valueOptional;
    if (facts.valueOptional) text = text.substr(2, text.size() - 3);
    if (!text.empty() && text[0] == '=') text.erase(0, 1);
    facts.valueName = text;
    facts.choices = ChoicesOf(facts.names.back());
    facts.description = opt->get_description();
    std::replace(facts.description.begin(), facts.description.end(), '\n', ' ');
    options.push_back(std::move(facts));
  }
  return options;
}

}  // namespace program
