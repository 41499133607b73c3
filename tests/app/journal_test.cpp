// The crash journal: written after a field is left, private, one per
// instance, removed when the answers are saved or given up, and offered
// back at the next start when a session ended without Quit.
#include "app/journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "app/response_commands.h"
#include "responses_screen_fixture.h"

namespace responses_test {
namespace {

class JournalTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Layout({"xxxxxxxxxx", "99/99/99"});
  }
  void TearDown() override {
    app::ResetJournal();
    ScreenTest::TearDown();
  }
  // A journal as a session that was killed left it in `slot`.
  void LeaveJournal(int slot, const std::string& set, const std::string& title,
                    const std::string& a, const std::string& b) {
    test::WriteFile(".TAX.ndx.journal." + std::to_string(slot),
                    set + "\r\n" + title + "\r\n" + a + "\r\n" + b + "\r\n");
  }
};

TEST_F(JournalTest, WrittenWhenAFieldIsLeftAndRemovedWhenSavedOrGivenUp) {
  ASSERT_TRUE(app::StartJournal());
  const std::string journal = ".TAX.ndx.journal.1";
  EXPECT_EQ(app::JournalFileName(1), journal);
  app::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "nothing typed, nothing to keep";

  SetBuffer(0, "Ann Smith ");
  app::JournalFieldLeft();
  EXPECT_EQ(test::ReadFile(journal), "\r\n\r\nAnn Smith \r\n  /  /  \r\n");
  struct stat st {};
  ASSERT_EQ(::stat(journal.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the answers are private";
  ::unlink(journal.c_str());
  app::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "rewritten only when the answers change";

  // Save: the journal goes, and the answers are that set's.
  SetBuffer(1, "03/07/88");
  app::JournalFieldLeft();
  ASSERT_TRUE(fs::exists(journal));
  test::Keys("SMITH<Enter>Smith<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), app::kCommandStays);
  EXPECT_FALSE(fs::exists(journal));
  app::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "the answers are the saved ones";
  SetBuffer(0, "Bob Smith ");
  app::JournalFieldLeft();
  EXPECT_EQ(test::ReadFile(journal).substr(0, 7), "SMITH\r\n");

  // Clear and Retrieve give the answers up.
  test::Keys("y");
  EXPECT_EQ(Run(app::ClearResponsesCommand), app::kCommandDone);
  EXPECT_FALSE(fs::exists(journal));
  SetBuffer(0, "Carl      ");
  app::JournalFieldLeft();
  ASSERT_TRUE(fs::exists(journal));
  test::Keys("<Enter>");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), app::kCommandDone);
  EXPECT_FALSE(fs::exists(journal));
}

// Two instances on one prompt file: each has a slot, and a journal, of its
// own; one that is running is never offered to the other.
TEST_F(JournalTest, TwoInstancesNeverShareAJournal) {
  platform::DosLock other;
  std::string error;
  ASSERT_TRUE(other.Acquire(".TAX.ndx.lock", 1, 0, error)) << error;
  LeaveJournal(1, "", "theirs", "Theirs", "01/01/01");
  ASSERT_TRUE(app::StartJournal());
  SetBuffer(0, "Mine      ");
  app::JournalFieldLeft();
  EXPECT_TRUE(fs::exists(".TAX.ndx.journal.2"));
  EXPECT_FALSE(app::OfferJournal());
  EXPECT_TRUE(gKeysSeen.empty()) << "nothing asked";
  EXPECT_NE(test::ReadFile(".TAX.ndx.journal.1").find("Theirs"), std::string::npos);
  EXPECT_EQ(Buffer(0), "Mine      ");
}

TEST_F(JournalTest, AJournalLeftBehindIsOfferedBack) {
  LeaveJournal(3, "SMITH", "Smith family", "Ann Smith", "03/07/88");
  ASSERT_TRUE(app::StartJournal());
  test::Keys("y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_TRUE(DialogShowed(app::kJournalQuestion));
  EXPECT_EQ(Buffer(0), "Ann Smith ");
  EXPECT_EQ(Buffer(1), "03/07/88");
  EXPECT_STREQ(app::gShell.responseTitle, "Smith family");
  EXPECT_FALSE(fs::exists(".TAX.ndx.journal.3"));
  // They are this instance's journal now, and still the set they were.
  EXPECT_EQ(test::ReadFile(".TAX.ndx.journal.1"),
            "SMITH\r\nSmith family\r\nAnn Smith \r\n03/07/88\r\n");
}

// Only the names this program gives journals are journals, each asked
// about once.
TEST_F(JournalTest, NamesLikeAJournalsAreLeftAlone) {
  for (const char* name : {".TAX.ndx.journal.05", ".TAX.ndx.journal.33", ".TAX.ndx.journal.2x",
                           ".TAX.ndx.journal.", ".TAX.ndx.journal.-3", ".tax.ndx.journal.4"})
    test::WriteFile(name, "\r\nOdd\r\nOdd       \r\n05/05/05\r\n");
  LeaveJournal(5, "", "five", "Five", "05/05/05");
  ASSERT_TRUE(app::StartJournal());
  test::Keys("n");
  EXPECT_FALSE(app::OfferJournal());
  EXPECT_EQ(gKeysSeen.size(), 1u) << "asked about slot 5 alone";
  EXPECT_FALSE(fs::exists(".TAX.ndx.journal.5"));
  EXPECT_TRUE(fs::exists(".TAX.ndx.journal.05"));
  EXPECT_TRUE(fs::exists(".tax.ndx.journal.4"));
}

// An index made in capitals: the slots are bytes of its lock file and the
// journals are named after it, at the start as afterwards.
TEST_F(JournalTest, TheNamesFollowTheIndexAsItIsSpelt) {
  test::WriteFile("TAX.NDX", "");
  platform::DosLock other;
  std::string error;
  ASSERT_TRUE(other.Acquire(".TAX.NDX.lock", 1, 0, error)) << error;
  test::WriteFile(".TAX.NDX.journal.3", "\r\nLeft\r\nLeft      \r\n04/04/04\r\n");
  ASSERT_TRUE(app::StartJournal());
  test::Keys("y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_EQ(Buffer(0), "Left      ");
  EXPECT_FALSE(fs::exists(".TAX.NDX.journal.3"));
  EXPECT_TRUE(fs::exists(".TAX.NDX.journal.2")) << "slot 1 is the other instance's";
  EXPECT_FALSE(fs::exists(".TAX.ndx.lock"));
}

TEST_F(JournalTest, NoRemovesTheJournalAndAsksAboutTheNext) {
  LeaveJournal(2, "", "older", "Older", "01/01/01");
  const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, ".TAX.ndx.journal.2", old, 0), 0);
  LeaveJournal(5, "", "newer", "Newer", "02/02/02");
  ASSERT_TRUE(app::StartJournal());
  test::Keys("nn");
  EXPECT_FALSE(app::OfferJournal());
  EXPECT_EQ(gKeysSeen.size(), 2u) << "asked once for each";
  EXPECT_FALSE(fs::exists(".TAX.ndx.journal.2"));
  EXPECT_FALSE(fs::exists(".TAX.ndx.journal.5"));
  EXPECT_EQ(Buffer(0), std::string(10, ' '));

  // The newest is asked about first.
  LeaveJournal(2, "", "older", "Older", "01/01/01");
  ASSERT_EQ(::utimensat(AT_FDCWD, ".TAX.ndx.journal.2", old, 0), 0);
  LeaveJournal(5, "", "newer", "Newer", "02/02/02");
  test::Keys("y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_EQ(Buffer(0), "Newer     ");
  EXPECT_TRUE(fs::exists(".TAX.ndx.journal.2")) << "left for another time";
}

}  // namespace
}  // namespace responses_test
