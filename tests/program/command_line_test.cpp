// Command-line options and their errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "session/command_line.h"

namespace {

// Runs the program's option parser on argument lists made up in each test and checks either the
// filled-in CommandLine or the error text. Parse puts a program name in front as argv[0] and hands
// over pointers into its own copy of the strings, so they are writable and live as long as the
// call. The outcome also depends on environment variables and on a configuration file found
// through HOME, so the tests that change these clear or restore them at their end. Describe turns
// a parsed line into one string, which lets two parses be compared whole.
bool Parse(std::vector<std::string> args, session::CommandLine& line, std::string& error) {
  args.insert(args.begin(), "vornforms");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return program::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error);
}

// Only builds the name: the caller creates the file and removes it afterwards.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(CommandLine, OptionsAndPositionalArguments) {
  std::string keys = TempPath("vorn_app_keys.txt");
  // The stream is a temporary that closes at the semicolon, so the whole script is on disk before
  // the parser reads it. It holds four items: a, b, Enter and Snap.
  std::ofstream(keys) << "ab<Enter><Snap>";
  std::string dump = TempPath("vorn_app_dump.txt");
  // A dump left by an earlier run would let the exists check below pass without this parse having
  // created anything.
  std::remove(dump.c_str());
  session::CommandLine line;
  std::string error;
  // Mixes both ways of giving a value, "--keys FILE" and "--dump=FILE", and puts an option between
  // the two file names: the first name becomes the prompt file, the second the form file.
  ASSERT_TRUE(Parse({"--headless", "TAX", "--mono", "--keys", keys, "--dump=" + dump,
                     "--printer=first", "--printer=|lpr -P x", "W2"},
                    line, error))
      << error;
  EXPECT_TRUE(line.headless);
  EXPECT_TRUE(line.mono);
  EXPECT_EQ(line.promptFile, "TAX");
  EXPECT_EQ(line.formFile, "W2");
  EXPECT_EQ(line.printer, "|lpr -P x");  // the last one given counts
  EXPECT_TRUE(line.printerGiven);
  EXPECT_EQ(line.printFormat, "");
  ASSERT_EQ(line.keys.size(), 4u);
  // Index 2 is the Enter after a and b; 13 is the carriage return code.
  EXPECT_EQ(line.keys[2].keyCode, 13);
  EXPECT_EQ(line.keys[3].kind, platform::ScriptItem::Snap);
  // Parsing alone creates the dump file; no screen has been run here.
  EXPECT_TRUE(std::filesystem::exists(dump));
  std::remove(keys.c_str());
  std::remove(dump.c_str());
}

TEST(CommandLine, PrintFormatAndPaper) {
  session::CommandLine line;
  std::string error;
  ASSERT_TRUE(Parse({"--print-format=PDF", "--paper", "Letter", "TAX"}, line, error)) << error;
  // The format comes back in lower case, while the paper name keeps the case it was typed in.
  EXPECT_EQ(line.printFormat, "pdf");
  EXPECT_EQ(line.paper, "Letter");
  EXPECT_FALSE(line.printerGiven);
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  session::CommandLine line;
  std::string error;
  ASSERT_TRUE(Parse({"--", "--odd-name"}, line, error)) << error;
  EXPECT_EQ(line.promptFile, "--odd-name");
}

// Every field, for comparing two parses.
std::string Describe(const session::CommandLine& l) {
  // A field added to CommandLine must be added here too, or the comparison of two parses will not
  // notice a difference in it. The keys are compared by their number only.
  std::string text = l.promptFile + "|" + l.formFile + "|" + l.printer + "|" + l.printFormat + "|" +
                     l.paper + "|" + l.keysFile + "|" + l.recordFile + "|" + l.dumpFile + "|" +
                     l.exportFile + "|" + l.format + "|" + l.importFile + "|" + l.namePattern +
                     "|" + std::to_string(l.keys.size());
  for (bool b : {l.headless, l.mono, l.accents, l.help, l.version, l.printerGiven, l.check, l.print,
                 l.responsesOnly, l.skipBad, l.replace})
    text += b ? "1" : "0";
  // The name lists vary in length, so they go last, after the parts of fixed count.
  for (const auto* names : {&l.printNames, &l.setNames})
    for (const std::string& n : *names) text += "|" + n;
  return text;
}

// Only file names are taken without building the parser: the same line as
// the parser makes of them after "--", with or without VORNFORMS_ACCENTS.
TEST(CommandLine, FileNamesAloneAsTheParserTakesThem) {
  const std::vector<std::vector<std::string>> cases = {
      {"TAX"}, {"TAX", "W2"}, {"tax.pro", "../forms/W2.FRM"}, {"A=B"}, {" spaced name "}};
  // The cast gives all three elements one type; a bare nullptr beside string literals would leave
  // the list's type undeducible.
  for (const char* accents : {static_cast<const char*>(nullptr), "1", "0"}) {
    if (accents)
      ::setenv("VORNFORMS_ACCENTS", accents, 1);
    else
      ::unsetenv("VORNFORMS_ACCENTS");
    for (const std::vector<std::string>& args : cases) {
      SCOPED_TRACE(args[0] + (accents ? std::string(" accents=") + accents : ""));
      session::CommandLine plain, parsed;
      std::string error;
      ASSERT_TRUE(Parse(args, plain, error)) << error;
      // The leading "--" makes this more than file names alone, so the same names go through the
      // full parser.
      std::vector<std::string> withDashes = {"--"};
      withDashes.insert(withDashes.end(), args.begin(), args.end());
      ASSERT_TRUE(Parse(withDashes, parsed, error)) << error;
      EXPECT_EQ(Describe(plain), Describe(parsed));
      // Checked against the expected value as well, since two parses that were wrong in the same
      // way would still compare equal. Only "1" turns accents on here; "0" and unset leave them
      // off.
      EXPECT_EQ(plain.accents, accents != nullptr && std::string(accents) == "1");
    }
  }
  ::unsetenv("VORNFORMS_ACCENTS");
}

// NO_COLOR with any value but the empty one gives the monochrome screen, as
// --mono does; a batch command is not refused for it.
TEST(CommandLine, NoColorMeansMonochrome) {
  struct Case {
    const char* value;
    bool mono;
  };
  for (Case c : {Case{nullptr, false}, Case{"", false}, Case{"1", true}, Case{"no", true}}) {
    if (c.value)
      ::setenv("NO_COLOR", c.value, 1);
    else
      ::unsetenv("NO_COLOR");
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    session::CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"TAX"}, line, error)) << error;
    EXPECT_EQ(line.mono, c.mono);
    session::CommandLine batch;
    EXPECT_TRUE(Parse({"--check", "TAX"}, batch, error)) << error;
  }
  ::unsetenv("NO_COLOR");
}

// The defaults a site sets once, in a clean HOME: the user's configuration
// file ($XDG_CONFIG_HOME/vornforms/config, else ~/.config/vornforms/config)
// over the site's, the command line over both; a name that is no option, or
// one a file may not set, is an error naming the file.
TEST(CommandLine, ConfigurationFiles) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / "vorn_app_config_home";
  // The directory has a fixed name, so what a stopped run left there must go first.
  fs::remove_all(home);
  fs::create_directories(home / ".config/vornforms");
  fs::create_directories(home / "xdg/vornforms");
  // Copied into a string because setenv may invalidate the pointer getenv returned. An unset HOME
  // is kept as the empty string and unset again at the end.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // Each call replaces the file's former contents and closes it before the next parse.
  auto write = [](const fs::path& file, const char* text) { std::ofstream(file) << text; };
  const fs::path user = home / ".config/vornforms/config";
  std::string error;

  // No configuration file exists yet, and that is not an error.
  session::CommandLine none;
  ASSERT_TRUE(Parse({"TAX"}, none, error)) << error;
  EXPECT_FALSE(none.printerGiven);
  EXPECT_FALSE(none.accents);

  // Covers a comment line, spaces around the equals sign and a quoted value, whose quotes are not
  // part of the result.
  write(user,
        "# the office\nprinter = \"|lp -d office\"\nprint-format = raw\npaper = a5\naccents = "
        "true\n");
  session::CommandLine read;
  ASSERT_TRUE(Parse({"TAX"}, read, error)) << error;  // file names alone read it too
  EXPECT_EQ(read.printer, "|lp -d office");
  EXPECT_TRUE(read.printerGiven);
  EXPECT_EQ(read.printFormat, "raw");
  EXPECT_EQ(read.paper, "a5");
  EXPECT_TRUE(read.accents);

  session::CommandLine given;
  ASSERT_TRUE(Parse({"--paper=letter", "--printer=x.pdf", "TAX"}, given, error)) << error;
  EXPECT_EQ(given.paper, "letter");
  EXPECT_EQ(given.printer, "x.pdf");
  // Not given on the command line, so the file's value stands.
  EXPECT_EQ(given.printFormat, "raw");

  // XDG_CONFIG_HOME, when absolute, is where the file is; a relative one is
  // passed over.
  write(home / "xdg/vornforms/config", "paper = legal\n");
  ::setenv("XDG_CONFIG_HOME", (home / "xdg").c_str(), 1);
  session::CommandLine xdg;
  ASSERT_TRUE(Parse({"TAX"}, xdg, error)) << error;
  EXPECT_EQ(xdg.paper, "legal");
  // The file under ~/.config still sets a printer, so this shows that the XDG file is read instead
  // of it, not on top of it.
  EXPECT_FALSE(xdg.printerGiven);
  ::setenv("XDG_CONFIG_HOME", "xdg", 1);
  session::CommandLine relative;
  ASSERT_TRUE(Parse({"TAX"}, relative, error)) << error;
  EXPECT_EQ(relative.paper, "a5");
  ::unsetenv("XDG_CONFIG_HOME");

  // Of two files the later one in the list wins, as the user's does over
  // the site's.
  const fs::path site = home / "site";
  write(site, "paper = legal\nprinter = site.prn\n");
  write(user, "printer = mine.prn\n");
  session::CommandLine both;
  ASSERT_TRUE(Parse({"--config", site.string(), "--config=" + user.string(), "TAX"}, both, error))
      << error;
  EXPECT_EQ(both.printer, "mine.prn");
  // Files are merged option by option: the later one sets no paper, so the earlier one's legal
  // remains.
  EXPECT_EQ(both.paper, "legal");

  // In turn: an option the command line takes but a file may not set, a name that is no option,
  // and a known option with a bad value.
  for (const char* wrong : {"keys = k.txt\n", "colour = blue\n", "paper = quarto-ish\n"}) {
    SCOPED_TRACE(wrong);
    write(user, wrong);
    session::CommandLine bad;
    EXPECT_FALSE(Parse({"TAX"}, bad, error));
    // For a bad value, an error that quotes the value is accepted in place of the file's name.
    const bool namesIt = error.find(user.string()) != std::string::npos ||
                         error.find("quarto-ish") != std::string::npos;
    EXPECT_TRUE(namesIt) << error;
  }
  if (savedHome.empty())
    ::unsetenv("HOME");
  else
    ::setenv("HOME", savedHome.c_str(), 1);
  fs::remove_all(home);
}

TEST(CommandLine, ErrorsNameTheirArgument) {
  std::string badKeys = TempPath("vorn_app_badkeys.txt");
  std::ofstream(badKeys) << "a<Nonsense>";
  struct Case {
    std::vector<std::string> args;
    // A piece of the expected error, searched for as a substring, so the text around it is free to
    // change.
    std::string mentions;
  };
  // The file cases fail in different ways: a missing directory, a key name that does not exist,
  // and /dev/zero, which never ends and so is refused only because reading stops at a limit of 4 *
  // 1024 * 1024 = 4194304 bytes.
  const Case cases[] = {
      {{"--frobnicate", "TAX"}, "--frobnicate"},
      {{"TAX", "--keys"}, "--keys"},
      {{"--keys=", "TAX"}, "--keys"},
      {{"--printer=", "TAX"}, "--printer"},
      // An empty value as an argument of its own is no value either.
      {{"--printer", "", "TAX"}, "option --printer needs a value (--printer=DEST)"},
      {{"--print-format", "", "TAX"}, "option --print-format needs a value"},
      {{"--paper", "", "TAX"}, "option --paper needs a value"},
      {{"--keys", "", "TAX"}, "option --keys needs a value"},
      {{"--record", "", "TAX"}, "option --record needs a value"},
      {{"--dump", "", "TAX"}, "option --dump needs a value"},
      {{"--export", "x.csv", "--sets", "", "TAX"}, "option --sets needs a value"},
      {{"--import", "", "TAX"}, "option --import needs a value"},
      {{"--export", "x.csv", "--format=xml", "TAX"},
       "option --format takes csv, json or xlsx, not xml"},
      {{"TAX", "W2", "extra"}, "extra"},
      {{"--", "TAX", "W2", "-x"}, "-x"},
      {{"--keys=/nonexistent/vorn/keys", "TAX"}, "/nonexistent/vorn/keys"},
      {{"--keys=" + badKeys, "TAX"}, badKeys},
      {{"--keys=/dev/zero", "TAX"}, "/dev/zero: holds more than 4194304 bytes"},
      {{"--dump=/nonexistent/vorn/dump", "TAX"}, "/nonexistent/vorn/dump"},
      {{"--record=/nonexistent/vorn/rec", "TAX"}, "/nonexistent/vorn/rec"},
      {{"TAX", "--printer"}, "--printer"},
      {{"--headless=yes", "TAX"}, "--headless"},
      {{"--mono=1", "TAX"}, "--mono"},
      {{"--print-format=ps", "TAX"}, "not ps"},
      {{"--paper=quarto-ish", "TAX"}, "unknown paper size \"quarto-ish\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    session::CommandLine line;
    std::string error;
    EXPECT_FALSE(Parse(c.args, line, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // Each of these errors must fit on one line, without a line break even at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::remove(badKeys.c_str());
}

}  // namespace
