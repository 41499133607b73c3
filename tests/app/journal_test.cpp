// The crash journal: written after a field is left, private, one per
// instance, removed when the answers are saved or given up, and offered
// back at the next start when a session ended without Quit.
#include "session/journal.h"
#include "app/journal_offer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "app/response_commands.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "responses_screen_fixture.h"
#include "support/cases.h"

namespace responses_test {
namespace {

class JournalTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Layout({"xxxxxxxxxx", "99/99/99"});
    // As the terminal's start-up does.
    app::InstallJournalNotice();
  }
  void TearDown() override {
    session::ResetJournal();
    session::SetJournalNotice(nullptr);
    ScreenTest::TearDown();
  }
  // A journal as a session that was killed left it in `slot`.
  void LeaveJournal(int slot, const std::string& set, const std::string& title,
                    const std::string& a, const std::string& b) {
    WritePrivate(".TAX.ndx.journal." + std::to_string(slot),
                 set + "\r\n" + title + "\r\n" + a + "\r\n" + b + "\r\n");
  }
  // Nobody of this user: the uid and gid that nobody has.
  static void GiveAway(const std::string& name) { platform::InjectFileOwner(name, 65534); }
  static bool IsLink(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  // How many times the journal question was asked.
  static size_t Asked() {
    size_t n = 0;
    for (const KeySeen& k : gKeysSeen)
      n += k.dialogLine.find("Bring them back?") != std::string::npos;
    return n;
  }
  // A file as the journal writer leaves it: the user's alone.
  static void WritePrivate(const std::string& name, const std::string& bytes) {
    test::WriteFile(name, bytes);
    ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
  }
};

TEST_F(JournalTest, WrittenWhenAFieldIsLeftAndRemovedWhenSavedOrGivenUp) {
  ASSERT_TRUE(session::StartJournal());
  const std::string journal = ".TAX.ndx.journal.1";
  EXPECT_EQ(session::JournalFileName(1), journal);
  session::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "nothing typed, nothing to keep";

  SetBuffer(0, "Ann Smith ");
  session::JournalFieldLeft();
  EXPECT_EQ(test::ReadFile(journal), "\r\n\r\nAnn Smith \r\n  /  /  \r\n");
  struct stat st {};
  ASSERT_EQ(::stat(journal.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the answers are private";
  ::unlink(journal.c_str());
  session::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "rewritten only when the answers change";

  // Save: the journal goes, and the answers are that set's.
  SetBuffer(1, "03/07/88");
  session::JournalFieldLeft();
  ASSERT_TRUE(fs::exists(journal));
  test::Keys("SMITH<Enter>Smith<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), app::kCommandStays);
  EXPECT_FALSE(fs::exists(journal));
  session::JournalFieldLeft();
  EXPECT_FALSE(fs::exists(journal)) << "the answers are the saved ones";
  SetBuffer(0, "Bob Smith ");
  session::JournalFieldLeft();
  EXPECT_EQ(test::ReadFile(journal).substr(0, 7), "SMITH\r\n");

  // Clear and Retrieve give the answers up.
  test::Keys("y");
  EXPECT_EQ(Run(app::ClearResponsesCommand), app::kCommandDone);
  EXPECT_FALSE(fs::exists(journal));
  SetBuffer(0, "Carl      ");
  session::JournalFieldLeft();
  ASSERT_TRUE(fs::exists(journal));
  test::Keys("<Enter>");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), app::kCommandDone);
  EXPECT_FALSE(fs::exists(journal));
}

// No index yet (nothing saved) in a directory of many files: the start
// finds the slot and the journals left in one read of the directory, and
// writing the journal as the answers change reads it no more than once.
TEST_F(JournalTest, KeptWithoutAnIndexReadingTheDirectoryOnce) {
  for (int i = 0; i < 50; ++i) test::WriteFile("S" + std::to_string(i) + ".RSP", "T\r\n");
  LeaveJournal(3, "", "left", "Left      ", "01/01/01");
  ASSERT_FALSE(fs::exists("TAX.ndx"));
  size_t before = platform::DosDirectoryScans();
  {
    platform::DosLookupScope start;
    ASSERT_TRUE(session::StartJournal());
    test::Keys("n");
    EXPECT_FALSE(app::OfferJournal()) << "not brought back";
  }
  EXPECT_EQ(Asked(), 1u);
  EXPECT_EQ(platform::DosDirectoryScans() - before, 1u);

  before = platform::DosDirectoryScans();
  for (const char* answer : {"Ann       ", "Bob       ", "Carl      "}) {
    SetBuffer(0, answer);
    session::JournalFieldLeft();
    EXPECT_EQ(test::ReadFile(session::JournalFileName(1)).substr(4, 10), answer);
  }
  EXPECT_LE(platform::DosDirectoryScans() - before, 1u);
}

// Two instances on one prompt file: each has a slot, and a journal, of its
// own; one that is running is never offered to the other.
TEST_F(JournalTest, TwoInstancesNeverShareAJournal) {
  platform::DosLock other;
  ASSERT_TRUE(other.Acquire(".TAX.ndx.lock", 1, 0));
  LeaveJournal(1, "", "theirs", "Theirs", "01/01/01");
  ASSERT_TRUE(session::StartJournal());
  SetBuffer(0, "Mine      ");
  session::JournalFieldLeft();
  EXPECT_TRUE(fs::exists(".TAX.ndx.journal.2"));
  EXPECT_FALSE(app::OfferJournal());
  EXPECT_TRUE(gKeysSeen.empty()) << "nothing asked";
  EXPECT_NE(test::ReadFile(".TAX.ndx.journal.1").find("Theirs"), std::string::npos);
  EXPECT_EQ(Buffer(0), "Mine      ");
}

TEST_F(JournalTest, AJournalLeftBehindIsOfferedBack) {
  LeaveJournal(3, "SMITH", "Smith family", "Ann Smith", "03/07/88");
  ASSERT_TRUE(session::StartJournal());
  test::Keys("y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_TRUE(DialogShowed(session::kJournalQuestion));
  EXPECT_EQ(Buffer(0), "Ann Smith ");
  EXPECT_EQ(Buffer(1), "03/07/88");
  EXPECT_STREQ(session::gSession.responseTitle, "Smith family");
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
    WritePrivate(name, "\r\nOdd\r\nOdd       \r\n05/05/05\r\n");
  LeaveJournal(5, "", "five", "Five", "05/05/05");
  ASSERT_TRUE(session::StartJournal());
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
  ASSERT_TRUE(other.Acquire(".TAX.NDX.lock", 1, 0));
  WritePrivate(".TAX.NDX.journal.3", "\r\nLeft\r\nLeft      \r\n04/04/04\r\n");
  ASSERT_TRUE(session::StartJournal());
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
  ASSERT_TRUE(session::StartJournal());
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

// Any clerk may put something under a journal's name at any moment: a link
// is never written through, and nothing this run did not write is
// replaced. The answers go to a journal of another slot.
TEST_F(JournalTest, WhatIsUnderTheJournalsNameIsNeverWrittenThroughOrOver) {
  const std::string journal = ".TAX.ndx.journal.1";
  auto link = [&](const char* target) {
    return [=] { ASSERT_EQ(::symlink(target, journal.c_str()), 0); };
  };
  const struct Case {
    const char* what;
    bool writtenBefore;  // the journal was written once before
    bool savedBefore;    // ... and then removed by a Save
    std::function<void()> plant;
    const char* reason;
  } cases[] = {
      {"a link before the first write", false, false, link("victim"), "Is a symbolic link"},
      {"a link after a Save", true, true, link("victim"), "Is a symbolic link"},
      {"a link in place of the journal", true, false,
       [&] {
         ::unlink(journal.c_str());
         link("victim")();
       },
       "Is a symbolic link"},
      {"a link to nothing", false, false, link("nowhere"), "Is a symbolic link"},
      {"another user's file", false, false,
       [&] {
         test::WriteFile(journal, "theirs");
         ASSERT_EQ(::chmod(journal.c_str(), 0666), 0);
         GiveAway(journal);
       },
       "Belongs to another user"},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    session::ResetJournal();
    for (const char* name : {".TAX.ndx.journal.1", ".TAX.ndx.journal.2"}) ::unlink(name);
    test::WriteFile("victim", "precious\n");
    struct stat before {};
    ::lstat("victim", &before);
    SetBuffer(0, "          ");
    ASSERT_TRUE(session::StartJournal());
    if (c.writtenBefore) {
      SetBuffer(0, "First     ");
      session::JournalFieldLeft();
      ASSERT_TRUE(fs::exists(journal));
      if (c.savedBefore) session::JournalAnswerSet("SMITH");
    }
    c.plant();
    gKeysSeen.clear();
    test::Keys(" ");
    SetBuffer(0, "Secret    ");
    session::JournalFieldLeft();
    EXPECT_EQ(test::ReadFile("victim"), "precious\n");
    struct stat after {};
    ::lstat("victim", &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the link's target is not replaced";
    EXPECT_FALSE(fs::exists("nowhere"));
    if (IsLink(journal)) {
      EXPECT_TRUE(c.reason == std::string("Is a symbolic link"));
    } else {
      EXPECT_EQ(test::ReadFile(journal), "theirs");
    }
    EXPECT_TRUE(DialogShowed("Unable to write " + journal + ": " + c.reason));
    EXPECT_NE(test::ReadFile(".TAX.ndx.journal.2").find("Secret"), std::string::npos)
        << "kept in another slot";
  });
}

// What is under a journal's name but was not written by this user's
// instances is never offered: each is named in a notice, and left as it is.
TEST_F(JournalTest, OnlyTheUsersOwnJournalsAreOffered) {
  const std::string looksRight = "SMITH\r\nSmith\r\nStolen    \r\n01/01/01\r\n";
  WritePrivate("secret", looksRight);
  const struct Case {
    int slot;
    const char* what;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {2, "a link to the user's own file",
       [](const std::string& n) { ASSERT_EQ(::symlink("secret", n.c_str()), 0); }},
      {3, "another user's file that anyone may write",
       [&](const std::string& n) {
         WritePrivate(n, looksRight);
         ASSERT_EQ(::chmod(n.c_str(), 0666), 0);
         GiveAway(n);
       }},
      {4, "one others may read",
       [&](const std::string& n) {
         WritePrivate(n, looksRight);
         ASSERT_EQ(::chmod(n.c_str(), 0644), 0);
       }},
      {5, "a second name of the user's own file",
       [](const std::string& n) { ASSERT_EQ(::link("secret", n.c_str()), 0); }},
      {6, "a directory", [](const std::string& n) { ASSERT_EQ(::mkdir(n.c_str(), 0700), 0); }},
      {7, "a named pipe", [](const std::string& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }},
      {8, "more lines than fields",
       [&](const std::string& n) { WritePrivate(n, looksRight + "extra\r\n"); }},
      {9, "a line longer than a line can be",
       [](const std::string& n) {
         WritePrivate(n, "\r\nLong\r\n" + std::string(200, 'x') + "\r\n01/01/01\r\n");
       }},
  };
  for (const Case& c : cases) c.plant(".TAX.ndx.journal." + std::to_string(c.slot));
  LeaveJournal(10, "", "mine", "Mine", "02/02/02");
  ASSERT_TRUE(session::StartJournal());
  test::Keys("    y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_EQ(Asked(), 1u) << "only the user's own journal";
  EXPECT_EQ(Buffer(0), "Mine      ");
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    const std::string name = ".TAX.ndx.journal." + std::to_string(c.slot);
    EXPECT_TRUE(DialogShowed(session::kPassedOver) && DialogShowed(name));
    struct stat st {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << "left as it is";
  });
  EXPECT_EQ(test::ReadFile("secret"), looksRight);
}

// A journal is read no further than a journal goes: a sparse file of 64 GiB
// (no disk used) is passed over at once.
TEST_F(JournalTest, AHugeSparseFileIsReadNoFurtherThanAJournalGoes) {
  const std::string name = ".TAX.ndx.journal.2";
  WritePrivate(name, "\r\nHuge\r\nHuge      \r\n03/03/03\r\n");
  ASSERT_EQ(::truncate(name.c_str(), 64LL << 30), 0);
  LeaveJournal(3, "", "small", "Small", "04/04/04");
  ASSERT_TRUE(session::StartJournal());
  test::Keys(" y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_TRUE(DialogShowed(session::kPassedOver + name));
  EXPECT_EQ(Asked(), 1u);
  EXPECT_EQ(Buffer(0), "Small     ");
}

// Another instance (A) goes on after the lock file was removed: its slot is
// held on a file nobody else can open, but its journal is kept locked, so
// this instance neither offers it nor writes it.
TEST_F(JournalTest, AnInstanceWhoseLockFileWasRemovedKeepsItsJournal) {
  const std::string theirs = ".TAX.ndx.journal.1";
  const std::string text = "\nTheirs\nTheirs    \n01/01/01\n";
  std::string error;
  {
    // A wrote its journal before this instance started.
    platform::DosLock slot;
    ASSERT_TRUE(slot.Acquire(".TAX.ndx.lock", 1, 0));
    platform::DosPrivateFile journal;
    ASSERT_EQ(journal.Write(theirs, text, error), platform::DosPrivateFile::Result::Written);
    ASSERT_EQ(::unlink(".TAX.ndx.lock"), 0);
    ASSERT_TRUE(session::StartJournal());
    EXPECT_FALSE(app::OfferJournal());
    EXPECT_EQ(Asked(), 0u) << "a journal kept by an instance at work";
    SetBuffer(0, "Mine      ");
    session::JournalFieldLeft();
    EXPECT_EQ(test::ReadFile(theirs), "\r\nTheirs\r\nTheirs    \r\n01/01/01\r\n");
    EXPECT_NE(test::ReadFile(".TAX.ndx.journal.2").find("Mine"), std::string::npos);
  }
  session::ResetJournal();
  ::unlink(theirs.c_str());
  ::unlink(".TAX.ndx.journal.2");
  {
    // This instance took A's slot before A wrote: A writes first.
    platform::DosLock slot;
    ASSERT_TRUE(slot.Acquire(".TAX.ndx.lock", 1, 0));
    ASSERT_EQ(::unlink(".TAX.ndx.lock"), 0);
    ASSERT_TRUE(session::StartJournal());
    platform::DosPrivateFile journal;
    ASSERT_EQ(journal.Write(theirs, text, error), platform::DosPrivateFile::Result::Written);
    gKeysSeen.clear();
    SetBuffer(0, "Mine again");
    session::JournalFieldLeft();
    EXPECT_TRUE(gKeysSeen.empty()) << "no notice: another instance at work is no attack";
    EXPECT_EQ(test::ReadFile(theirs), "\r\nTheirs\r\nTheirs    \r\n01/01/01\r\n");
    EXPECT_NE(test::ReadFile(".TAX.ndx.journal.2").find("Mine again"), std::string::npos);
  }
}

// A journal write killed half-way leaves its temporary; the next start
// removes it (a save's temporary is the next save's to remove).
TEST_F(JournalTest, TheNextStartRemovesAJournalWritesTemporary) {
  const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  for (const char* name : {"..TAX.ndx.journal.1.vorn-Ab12Cd", ".SMITH.vorn-Xy34Zw"}) {
    WritePrivate(name, "half");
    ASSERT_EQ(::utimensat(AT_FDCWD, name, old, 0), 0);
  }
  ASSERT_TRUE(session::StartJournal());
  EXPECT_FALSE(fs::exists("..TAX.ndx.journal.1.vorn-Ab12Cd"));
  EXPECT_TRUE(fs::exists(".SMITH.vorn-Xy34Zw"));
}

TEST_F(JournalTest, JournalsOfOneSecondAreOfferedNewestFirst) {
  const time_t second = std::time(nullptr) - 60;
  LeaveJournal(2, "", "sooner", "Sooner", "01/01/01");
  LeaveJournal(5, "", "later", "Later", "02/02/02");
  const timespec sooner[2] = {{second, 100000000}, {second, 100000000}};
  const timespec later[2] = {{second, 900000000}, {second, 900000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, ".TAX.ndx.journal.2", sooner, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, ".TAX.ndx.journal.5", later, 0), 0);
  ASSERT_TRUE(session::StartJournal());
  test::Keys("y");
  EXPECT_TRUE(app::OfferJournal());
  EXPECT_EQ(Buffer(0), "Later     ");
  EXPECT_TRUE(fs::exists(".TAX.ndx.journal.2"));
}

}  // namespace
}  // namespace responses_test
