// The output options of the command line against the files of a prompt
// file: its own files and its answer sets are never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "program/command_line.h"
#include "session/command_line.h"
#include "session/session_reset.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// The tax example copied into a scratch directory.
class OutputOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    session::ResetSessionSubsystems();
    ASSERT_TRUE(scratch_.Make("vorn_output_options"));
    ASSERT_TRUE(scratch_.Enter());
    for (const char* name : {"TAX.PRO", "TAX.FRM", "TAX.CTL", "TAX.ndx", "SMITH.RSP", "PUBLIC.RSP"})
      fs::copy_file(fs::path(VORN_SOURCE_DIR) / "examples/tax" / name, name);
  }
  void TearDown() override { session::ResetSessionSubsystems(); }

  test::ScratchDir scratch_;
};

bool Parse(std::vector<std::string> args, session::CommandLine& line, std::string& error) {
  args.insert(args.begin(), "vornforms");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return program::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error);
}

// No output option writes one of the program's own files or an answer set,
// under whatever case or other name it is given; the files stay as they
// were. Other names are the user's to choose.
TEST_F(OutputOptions, RefuseTheProgramsOwnFilesAndAnswerSets) {
  fs::create_symlink("PUBLIC.RSP", "link.csv");
  fs::create_directory("sub");
  const std::string index = test::ReadFile("TAX.ndx");
  const std::string prompts = test::ReadFile("TAX.PRO");
  struct Case {
    std::string option;
    const char* refusal;  // nullptr: written
  } cases[] = {
      {"--export=tax.NDX", "cannot write --export file tax.NDX: it is the response index"},
      {"--printer=tax.pro", "cannot write --printer file tax.pro: it is the prompt file"},
      {"--dump=TAX.ndx", "cannot write --dump file TAX.ndx: it is the response index"},
      {"--dump=Tax.Frm", "it is the form file"},
      {"--printer=tax.ctl", "it is the control file"},
      {"--record=.TAX.ndx.journal.3", "it is one of the program's own files beside TAX.ndx"},
      {"--dump=.tax.NDX.lock", "it is one of the program's own files beside TAX.ndx"},
      {"--export=smith.rsp", "it is the answer set SMITH.RSP of TAX.ndx"},
      {"--printer=link.csv", "it is the answer set PUBLIC.RSP of TAX.ndx"},
      {"--export=-", nullptr},
      {"--printer=|cat >TAX.ndx", nullptr},  // a command: the user's own
      {"--export=sub/SMITH.RSP", nullptr},   // another directory's file
      {"--dump=notes.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    session::CommandLine line;
    std::string error;
    EXPECT_EQ(Parse({c.option, "TAX"}, line, error), c.refusal == nullptr) << error;
    if (c.refusal != nullptr) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
  EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
  EXPECT_EQ(test::ReadFile("TAX.PRO"), prompts);
  EXPECT_FALSE(fs::exists(".TAX.ndx.journal.3"));
}

}  // namespace
