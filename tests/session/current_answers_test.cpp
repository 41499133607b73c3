// The current answers replaced by a saved set, emptied, and a saved set
// deleted, with nobody at the screen: what each returns and what it leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/get_field.h"
#include "platform/pc.h"
#include "prompts/prompt_record.h"
#include "session/answer_fields.h"
#include "session/command_line.h"
#include "session/current_answers.h"
#include "session/file_names.h"
#include "session/session_reset.h"
#include "session/start_up.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// A session on a copy of the tax example.
class CurrentAnswers : public ::testing::Test {
 protected:
  // Works in a scratch directory, because the tests delete answer sets and must not touch the
  // examples. The files are copied and the names derived before StartSession, which is to find
  // them in the current directory.
  void SetUp() override {
    test::StartHeadless();
    session::ResetSessionSubsystems();
    ASSERT_TRUE(scratch_.Make("vorn_current_answers"));
    ASSERT_TRUE(scratch_.Enter());
    for (const char* name : {"TAX.PRO", "TAX.FRM", "TAX.CTL", "TAX.ndx", "SMITH.RSP", "PUBLIC.RSP"})
      fs::copy_file(fs::path(VORN_SOURCE_DIR) / "examples/tax" / name, name);
    session::DeriveFileNames("TAX", nullptr);
    session::CommandLine line;
    line.promptFile = "TAX";
    line.printerGiven = true;
    line.printer = "printed.prn";
    std::string message;
    ASSERT_TRUE(session::StartSession(line, message)) << message;
  }
  void TearDown() override { session::ResetSessionSubsystems(); }

  // The first field's text without its trailing blanks.
  static std::string FirstAnswer() {
    // For a field of blanks, find_last_not_of gives npos; adding 1 wraps it to 0, so the whole
    // text is erased and the result is empty.
    std::string text = entry::CurrentGetList()->first->buffer;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  test::ScratchDir scratch_;
};

TEST_F(CurrentAnswers, RetrieveFillsTheFieldsAndClearEmptiesThem) {
  entry::GetList* list = entry::CurrentGetList();
  std::vector<std::string> empty;
  // Copies the buffers of the freshly started session as the yardstick for ClearAnswers, since a
  // field's starting text need not be empty.
  for (entry::GetField* f = list->first; f != nullptr; f = f->next) empty.push_back(f->buffer);
  // Moved off the first field so that the return to it can be seen; the same is done before
  // ClearAnswers.
  list->current = list->last;
  EXPECT_EQ(session::RetrieveAnswers("SMITH.RSP"), "");
  EXPECT_EQ(FirstAnswer(), "Mary A Smith");
  EXPECT_EQ(list->current, list->first);

  list->current = list->last;
  session::ClearAnswers();
  EXPECT_EQ(list->current, list->first);
  // Every field as the session started it.
  size_t i = 0;
  for (entry::GetField* f = list->first; f != nullptr; f = f->next, ++i) {
    ASSERT_LT(i, empty.size());
    EXPECT_EQ(f->buffer, empty[i]) << "field " << i;
  }
  // The loop stops if the list has grown; this catches one that has become shorter.
  EXPECT_EQ(i, empty.size());
}

TEST_F(CurrentAnswers, RetrieveOfAFileGoneSaysWhyAndKeepsTheAnswers) {
  // A full set is loaded first, so that a failed retrieval which emptied or half filled the fields
  // would show.
  ASSERT_EQ(session::RetrieveAnswers("SMITH.RSP"), "");
  fs::remove("PUBLIC.RSP");
  const std::string problem = session::RetrieveAnswers("PUBLIC.RSP");
  EXPECT_NE(problem.find("PUBLIC.RSP"), std::string::npos) << problem;
  EXPECT_EQ(FirstAnswer(), "Mary A Smith");
}

TEST_F(CurrentAnswers, DeleteRemovesTheFileOrSaysWhyNot) {
  EXPECT_EQ(session::DeleteAnswerSet("PUBLIC.RSP"), "");
  EXPECT_FALSE(fs::exists("PUBLIC.RSP"));

  // Makes the unlink of this one file fail with EACCES, which does not depend on the rights of the
  // user running the test.
  platform::InjectFileFault(platform::FileOp::Unlink, EACCES, "SMITH.RSP");
  EXPECT_EQ(session::DeleteAnswerSet("SMITH.RSP"), "Unable to delete SMITH.RSP: Permission denied");
  EXPECT_TRUE(fs::exists("SMITH.RSP"));
}

}  // namespace
