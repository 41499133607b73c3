// Save, Delete and the journal with each of their file operations failing
// in turn: every file is left as it was before the command or as it is
// after it, never half written or lost, no temporary stays, and a failure
// is told as one.
#include <map>

#include "app/journal_offer.h"
#include "app/response_commands.h"
#include "responses_screen_fixture.h"
#include "session/journal.h"
#include "support/fault_sweep.h"

namespace responses_test {
namespace {

using app::kCommandDone;
using app::kCommandStays;

class FaultSweep : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Layout({"xxxxxxxxxx", "(999) 999-9999", "99/99/99"});
  }
  void Restore(const std::string& index) {
    for (const char* name : {"OLD", "NEW", "JONES"}) fs::remove(name);
    test::WriteFile("TAX.ndx", index);
    test::WriteFile("OLD", "old\r\n");
    test::WriteFile("JONES", "jones\r\n");
    SetBuffer(0, "Ann Smith ");
    SetBuffer(1, "(555) 123-4567");
    SetBuffer(2, "03/07/88");
    responses::ResetResponseIndex();
    gKeysSeen.clear();
  }
  static std::map<std::string, std::string> Files() {
    return test::FilesIn(".", "TAX.ndx", responses::kIndexRecordSize);
  }
  // The first dialog line shown while a key was read that holds `text`.
  std::string Shown(const std::string& text) {
    for (const KeySeen& k : gKeysSeen)
      if (k.dialogLine.find(text) != std::string::npos) return k.dialogLine;
    return "";
  }
};

// Save over an indexed answer set and under a new name, with each file
// operation failing in turn.
TEST_F(FaultSweep, SaveLeavesEveryFileBeforeOrAfter) {
  const std::string index =
      Record("OLD", "12/31/87", "23:59", "Old") + Record("JONES", "12/31/87", "23:59", "Jones");
  for (const char* keys : {"OLD<Enter>y<Enter> ", "NEW<Enter>t<Enter> "}) {
    SCOPED_TRACE(keys);
    Restore(index);
    const std::map<std::string, std::string> before = Files();
    test::Keys(keys);
    ASSERT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
    const std::map<std::string, std::string> after = Files();
    ASSERT_NE(after, before);

    int result = 0;
    const test::SweepReport report = test::SweepFileFaults(
        [&] {
          Restore(index);
          test::Keys(keys);
          result = Run(app::SaveResponsesCommand);
        },
        [&](const test::FaultPoint& at) {
          const std::map<std::string, std::string> now = Files();
          if (result == kCommandStays) {
            EXPECT_EQ(now, after);
          } else {
            EXPECT_TRUE(at.hit) << "failed with no fault";
            EXPECT_EQ(now, before);
            EXPECT_NE(Shown("Unable to"), "") << "no message of the failure";
          }
          EXPECT_EQ(TemporaryFiles(), 0);
        });
    for (const platform::FileOp op :
         {platform::FileOp::Open, platform::FileOp::Create, platform::FileOp::Write,
          platform::FileOp::Close, platform::FileOp::Rename, platform::FileOp::Lock})
      EXPECT_TRUE(report.Reached(op)) << static_cast<int>(op);
  }
}

// Delete removes the answer set and nothing else, or says why it did not.
TEST_F(FaultSweep, DeleteRemovesTheFileOrSaysWhyNot) {
  const std::string index = Record("JONES", "12/31/87", "23:59", "Jones");
  Restore(index);
  const std::map<std::string, std::string> before = Files();
  std::map<std::string, std::string> after = before;
  after.erase("JONES");
  int result = 0;
  const test::SweepReport report = test::SweepFileFaults(
      [&] {
        Restore(index);
        test::Keys("<Enter>y ");
        result = Run(app::DeleteResponsesCommand);
      },
      [&](const test::FaultPoint& at) {
        if (result == kCommandDone) {
          EXPECT_EQ(Files(), after);
        } else {
          EXPECT_TRUE(at.hit) << "failed with no fault";
          EXPECT_EQ(Files(), before);
          std::string shown;
          for (const KeySeen& k : gKeysSeen) shown += k.dialogLine + "\n";
          // An answer set that cannot be read is out of the list.
          EXPECT_TRUE(Shown("Unable to") != "" || Shown("There are no  Response Files") != "")
              << shown;
        }
      });
  EXPECT_TRUE(report.Reached(platform::FileOp::Unlink));
}

class JournalSweep : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Layout({"xxxxxxxxxx", "99/99/99"});
  }
  void TearDown() override {
    session::ResetJournal();
    ScreenTest::TearDown();
  }
  void Restart() {
    session::ResetJournal();
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    SetBuffer(0, "          ");
    SetBuffer(1, "  /  /  ");
    gKeysSeen.clear();
  }
};

// The journal is rewritten after each field: a write that fails keeps the
// one before, whole, and a later write puts the answers in.
TEST_F(JournalSweep, AFailedWriteKeepsTheJournalBefore) {
  const std::string first = "\r\n\r\nAnn Smith \r\n  /  /  \r\n";
  const std::string second = "\r\n\r\nAnn Smith \r\n03/07/88\r\n";
  std::string journal;
  bool started = false;
  std::string afterFirst;
  const test::SweepReport report = test::SweepFileFaults(
      [&] {
        Restart();
        started = session::StartJournal();
        journal = session::JournalFileName(session::JournalSlot());
        SetBuffer(0, "Ann Smith ");
        session::JournalFieldLeft();
        afterFirst = test::ReadFile(journal);
        SetBuffer(1, "03/07/88");
        session::JournalFieldLeft();
      },
      [&](const test::FaultPoint& at) {
        EXPECT_EQ(TemporaryFiles(), 0);
        if (!started) {
          EXPECT_TRUE(at.hit);
          EXPECT_EQ(TemporaryFiles(), 0);
          return;
        }
        const std::string now = test::ReadFile(journal);
        if (!at.hit) {
          EXPECT_EQ(now, second);
        }
        EXPECT_TRUE(afterFirst == first || afterFirst.empty()) << afterFirst;
        EXPECT_TRUE(now == second || (now == first && afterFirst == first)) << now;
      });
  EXPECT_TRUE(report.Reached(platform::FileOp::Rename));
  EXPECT_TRUE(report.Reached(platform::FileOp::Write));
}

// A journal left behind and brought back becomes this instance's: whatever
// fails on the way, its answers are in the fields or still on disk.
TEST_F(JournalSweep, AJournalBroughtBackIsNeverLost) {
  const std::string left = "SMITH\r\nSmith family\r\nAnn Smith \r\n03/07/88\r\n";
  bool back = false;
  const test::SweepReport report = test::SweepFileFaults(
      [&] {
        Restart();
        test::WriteFile(".TAX.ndx.journal.3", left);
        ASSERT_EQ(::chmod(".TAX.ndx.journal.3", 0600), 0);
        session::StartJournal();
        test::Keys("y ");
        back = Run(app::OfferJournal) != 0;
      },
      [&](const test::FaultPoint& at) {
        EXPECT_EQ(TemporaryFiles(), 0);
        bool kept = false;
        for (int slot = 1; slot <= session::kJournalSlots; ++slot)
          kept = kept || test::ReadFile(session::JournalFileName(slot)) == left;
        EXPECT_TRUE(kept) << "the answers are on disk no more";
        if (back) {
          EXPECT_EQ(Buffer(0), "Ann Smith ");
        }
        if (!at.hit) {
          EXPECT_TRUE(back);
        }
      });
  EXPECT_TRUE(report.Reached(platform::FileOp::Open));
}

}  // namespace
}  // namespace responses_test
