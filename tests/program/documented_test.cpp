// The user's documents against the program: every option the --help text
// lists and every name of the key notation is in the manual page vornforms(1)
// and in the README, written out or inside a range such as <F1>...<F10>.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "batch/batch_commands.h"
#include "platform/keycodes.h"
#include "program/command_line.h"
#include "session/command_line.h"

namespace {

std::string ReadSource(const char* name) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with the manual page's font changes and escaped hyphens, and
// Markdown's code quotes, taken out, so both read as plain "--keys" and
// "<F1>...<F10>".
std::string Plain(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex("`"), "");
  return std::regex_replace(text, std::regex("…"), "...");
}

// The options of a --help text: every "--name" and "-x" that starts a word.
std::set<std::string> OptionsOf(const std::string& help) {
  std::set<std::string> options;
  const std::regex option(R"((^|[\s,\[])(--?[a-z][a-z-]*))");
  for (std::sregex_iterator i(help.begin(), help.end(), option), end; i != end; ++i) {
    options.insert((*i)[2]);
  }
  return options;
}

bool HasOption(const std::string& doc, const std::string& option) {
  const std::regex word("(^|[^a-z-])" + option + "([^a-z-]|$)");
  return std::regex_search(doc, word);
}

// A key name is in `doc` as <Name>, or inside a range <P1>...<P10> or
// <P-a>...<P-z> of the same prefix P.
bool HasKeyName(const std::string& doc, const std::string& name) {
  if (doc.find("<" + name + ">") != std::string::npos) return true;
  const std::regex range(R"(<([A-Za-z]+-?)([0-9]+|[a-z])>\.\.\.<([A-Za-z]+-?)([0-9]+|[a-z])>)");
  for (std::sregex_iterator i(doc.begin(), doc.end(), range), end; i != end; ++i) {
    const std::string prefix = (*i)[1];
    if (prefix != (*i)[3] || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const std::string from = (*i)[2];
    const std::string to = (*i)[4];
    if (rest.empty()) continue;
    if (std::isdigit(static_cast<unsigned char>(from[0]))) {
      if (rest.find_first_not_of("0123456789") != std::string::npos) continue;
      if (std::stoi(rest) >= std::stoi(from) && std::stoi(rest) <= std::stoi(to)) return true;
    } else if (rest.size() == 1 && rest >= from && rest <= to) {
      return true;
    }
  }
  return false;
}

struct Document {
  const char* file;
  std::string text;
};

std::vector<Document> Documents() {
  return {{"doc/vornforms.1", Plain(ReadSource("doc/vornforms.1"))},
          {"README.md", Plain(ReadSource("README.md"))}};
}

TEST(Documented, EveryOptionOfTheHelp) {
  const std::set<std::string> options = OptionsOf(program::HelpText());
  // The help is read as it should be: the options of every kind are found.
  for (const char* sure : {"-h", "--help", "--version", "--keys", "--check", "--export"}) {
    ASSERT_EQ(options.count(sure), 1u) << sure << " not found in --help:\n" << program::HelpText();
  }
  for (const Document& doc : Documents()) {
    ASSERT_FALSE(doc.text.empty()) << doc.file;
    for (const std::string& option : options) {
      EXPECT_TRUE(HasOption(doc.text, option)) << doc.file << " lacks " << option;
    }
  }
}

TEST(Documented, EveryBatchCommandInItsSectionOfTheManualPage) {
  const std::string page = Plain(ReadSource("doc/vornforms.1"));
  for (const batch::BatchCommand& command : batch::BatchCommands()) {
    const size_t start = page.find(std::string("\n.SH ") + command.manualSection + "\n");
    ASSERT_NE(start, std::string::npos)
        << command.option << ": no section " << command.manualSection;
    const std::string section = page.substr(start, page.find("\n.SH ", start + 1) - start);
    EXPECT_TRUE(HasOption(section, command.option))
        << command.option << " is not in " << command.manualSection;
  }
}

// The text of a section of the manual page, from its .SH line to the next.
std::string ManualSection(const std::string& page, const std::string& name) {
  const size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  return page.substr(start, page.find("\n.SH ", start + 1) - start);
}

TEST(Documented, EveryBatchFormInTheSynopsis) {
  const std::string synopsis = ManualSection(Plain(ReadSource("doc/vornforms.1")), "SYNOPSIS");
  ASSERT_FALSE(synopsis.empty());
  for (const batch::BatchCommand& command : batch::BatchCommands()) {
    const std::regex form(std::string(R"((^|\n)\.B vornforms )") + command.option + "[^a-z-]");
    EXPECT_TRUE(std::regex_search(synopsis, form)) << command.option << " has no form of its own";
  }
  EXPECT_TRUE(HasOption(synopsis, "--serve"));
}

// Every variable the source reads with getenv, and the locale's, is in
// ENVIRONMENT.
TEST(Documented, EveryVariableTheProgramReads) {
  std::set<std::string> names = {"LANG", "LC_ALL"};
  const std::regex read(R"(getenv\(\"([A-Z_]+)\"\))");
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(VORN_SOURCE_DIR) + "/src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator i(source.begin(), source.end(), read), end; i != end; ++i) {
      names.insert((*i)[1]);
    }
  }
  ASSERT_TRUE(names.count("ESCDELAY")) << "the scan of the source found no getenv";
  const std::string environment =
      ManualSection(Plain(ReadSource("doc/vornforms.1")), "ENVIRONMENT");
  ASSERT_FALSE(environment.empty());
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_search(environment, std::regex("\n\\.B " + name + "[\n,]")) ||
                environment.find(", " + name) != std::string::npos)
        << "ENVIRONMENT lacks " << name;
  }
}

TEST(Documented, EveryNameOfTheKeyNotation) {
  for (const Document& doc : Documents()) {
    for (const platform::NamedKey& key : platform::NamedKeys()) {
      EXPECT_TRUE(HasKeyName(doc.text, key.name)) << doc.file << " lacks <" << key.name << ">";
    }
  }
}

// The matching itself, on small texts: a range covers what is between its
// ends and nothing else, and an option is a whole word.
TEST(Documented, RangesAndWords) {
  EXPECT_TRUE(HasKeyName("<F1>...<F10>", "F7"));
  EXPECT_FALSE(HasKeyName("<F1>...<F9>", "F10"));
  EXPECT_TRUE(HasKeyName("x <A-a>...<A-z> y", "A-q"));
  EXPECT_FALSE(HasKeyName("<A-a>...<A-z>", "C-q"));
  EXPECT_FALSE(HasKeyName("<C-Left>", "C-Right"));
  EXPECT_TRUE(HasOption("use --print=NAME", "--print"));
  EXPECT_FALSE(HasOption("use --print-format=raw", "--print"));
  EXPECT_EQ(OptionsOf("  --keys=FILE   play\n  -h, --help  this\n"),
            (std::set<std::string>{"--help", "--keys", "-h"}));
}

}  // namespace
