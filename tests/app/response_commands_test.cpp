// Save, Retrieve, Delete and Clear on a data-entry screen, with their files
// byte for byte and the failures that must not pass for success.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "app/ask_file_name.h"
#include "app/response_commands.h"
#include "responses_screen_fixture.h"
#include "session/response_fields.h"

namespace responses_test {
namespace {

using app::kCommandCancelled;
using app::kCommandDone;
using app::kCommandStays;

const std::string kTitle = "Smith family" + std::string(28, ' ');
const std::string kSmithFile = kTitle + "\r\nAnn Smith \r\n(555) 123-4567\r\n03/07/88\r\n";

class CommandsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Layout({"xxxxxxxxxx", "(999) 999-9999", "99/99/99"});
  }
  void FillSmith() {
    SetBuffer(0, "Ann Smith ");
    SetBuffer(1, "(555) 123-4567");
    SetBuffer(2, "03/07/88");
  }
};

TEST_F(CommandsTest, SaveClearRetrieveRoundTrip) {
  FillSmith();
  test::Keys("SMITH<Enter>Smith family<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_EQ(test::ReadFile("SMITH"), kSmithFile);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), Record("SMITH", "03/07/88", "09:05", kTitle));
  EXPECT_EQ(session::gSession.responseTitle, kTitle);

  List()->current = Field(2);
  test::Keys("Y");
  EXPECT_EQ(Run(app::ClearResponsesCommand), kCommandDone);
  EXPECT_EQ(Buffer(0), std::string(10, ' '));
  EXPECT_EQ(Buffer(1), "(   )    -    ");
  EXPECT_EQ(Buffer(2), "  /  /  ");
  EXPECT_EQ(List()->current, Field(0));
  EXPECT_EQ(session::gSession.responseTitle, kTitle);

  std::memset(session::gSession.responseTitle, 0, sizeof session::gSession.responseTitle);
  List()->current = Field(2);
  test::Keys("<Enter>");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), kCommandDone);
  EXPECT_EQ(Buffer(0), "Ann Smith ");
  EXPECT_EQ(Buffer(1), "(555) 123-4567");
  EXPECT_EQ(Buffer(2), "03/07/88");
  EXPECT_EQ(session::gSession.responseTitle, kTitle);
  EXPECT_EQ(List()->current, Field(0));
  // The fields were redrawn on the main window (interior row 1 is screen row 2).
  EXPECT_NE(platform::ScreenRowText(2).find("(555) 123-4567"), std::string::npos);
  // The menus are closed by the key Retrieve pushed.
  ASSERT_TRUE(screen::KeyReady());
  EXPECT_EQ(screen::GetKey(), screen::kKeyAltX);
}

TEST_F(CommandsTest, ReadResponseFileMatchesLinesToFieldsByPosition) {
  struct Case {
    const char* name;
    std::string bytes;
    bool toScreen;
    std::vector<std::string> buffers;  // after the read
    std::string title = "T";
  } cases[] = {
      {"fewer lines", "T\r\nabc\r\n", true, {"abc       ", "(111) 111-1111", "01/01/01"}},
      {"more lines, cut and padded",
       "T\r\nA much longer line\r\n(222)\n12/31/99\r\nextra\r\n",
       true,
       {"A much lon", "(222)    -    ", "12/31/99"}},
      {"no line end after the last line",
       "T\r\nabc",
       true,
       {"abc       ", "(111) 111-1111", "01/01/01"}},
      {"into the variables",
       "T\r\nabc\r\n(333) 333-3333\r\n",
       false,
       {"x         ", "(111) 111-1111", "01/01/01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBuffer(0, "x         ");
    SetBuffer(1, "(111) 111-1111");
    SetBuffer(2, "01/01/01");
    std::strcpy(textValues_[0], "old       ");
    test::WriteFile("FILE", c.bytes);
    std::string message = "unchanged";
    EXPECT_TRUE(session::ReadResponseFile("FILE", c.toScreen, &message));
    EXPECT_TRUE(message.empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Buffer(i), c.buffers[i]) << i;
    if (!c.toScreen) {
      EXPECT_STREQ(textValues_[0], "abc       ");
      EXPECT_STREQ(textValues_[1], "(333) 333-3333");
    }
    EXPECT_EQ(session::gSession.responseTitle, c.title);
  }
}

TEST_F(CommandsTest, FilesWithoutATitleLineEndArePassedOverAndMissingOnesNamed) {
  FillSmith();
  std::strcpy(session::gSession.responseTitle, "kept");
  for (const std::string& bytes :
       std::vector<std::string>{"", "TITLE ONLY", std::string(80, 'T')}) {
    test::WriteFile("FILE", bytes);
    std::string message = "unchanged";
    EXPECT_FALSE(session::ReadResponseFile("FILE", true, &message)) << bytes;
    EXPECT_TRUE(message.empty());
  }
  std::string message;
  EXPECT_FALSE(session::ReadResponseFile("MISSING", true, &message));
  EXPECT_NE(message.find("MISSING"), std::string::npos) << message;
  EXPECT_EQ(Buffer(1), "(555) 123-4567");
  EXPECT_STREQ(session::gSession.responseTitle, "kept");
}

// The file is removed while the pick list is up.
screen::KeyCode RemoveSmithOnEnter(screen::KeyCode key) {
  if (key == screen::kKeyEnter) ::unlink("SMITH");
  return RecordKey(key);
}

TEST_F(CommandsTest, RetrieveOfAFileGoneMeanwhileSaysSo) {
  test::WriteFile("SMITH", kSmithFile);
  test::WriteFile("TAX.ndx", Record("SMITH", "03/07/88", "09:05", kTitle));
  screen::SetKeyFilter(RemoveSmithOnEnter);
  test::Keys("<Enter> ");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to read the file SMITH"));
  EXPECT_FALSE(screen::KeyReady());
  EXPECT_EQ(Buffer(0), std::string(10, ' '));
}

// A crafted index names a file elsewhere: it is never loaded into the
// fields, and the user is told what was left out.
TEST_F(CommandsTest, RetrieveOfACraftedIndexReachesNoOtherFile) {
  test::WriteFile("SMITH", kSmithFile);
  test::WriteFile("TAX.ndx", Record("/etc/passwd", "03/07/88", "09:05", "root") +
                                 Record("../SMITH", "03/07/88", "09:05", "up") +
                                 Record("SMITH", "03/07/88", "09:05", kTitle));
  test::Keys(" <Enter>");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), kCommandDone);
  EXPECT_TRUE(
      DialogShowed("Not files of this directory, left out of the index: /etc/passwd ../SMITH"));
  EXPECT_EQ(Buffer(0), "Ann Smith ");

  test::WriteFile("TAX.ndx", Record("/etc/passwd", "03/07/88", "09:05", "root"));
  gKeysSeen.clear();
  test::Keys("  ");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("There are no  Response Files for the current Prompt File"));
}

// The pick list's first row (screen row 5) as Enter chose it.
std::string gRowChosen;
screen::KeyCode NoteRowOnEnter(screen::KeyCode key) {
  if (key == screen::kKeyEnter) gRowChosen = platform::ScreenRowText(5);
  return RecordKey(key);
}

// More records than 16-bit row numbers hold: the list shows the first ones
// of the file (and says so), and the row chosen is the file loaded.
TEST_F(CommandsTest, HugeIndexListsWhatItReadsAndLoadsWhatItShows) {
  screen::SetKeyFilter(NoteRowOnEnter);
  test::WriteFile("M.RSP", "M\r\nMary\r\n");
  test::WriteFile("B.RSP", "B\r\nBob\r\n");
  std::string index;
  const std::string m = Record("M.RSP", "03/07/88", "09:05", "M");
  for (int i = 0; i < 69999; ++i) index += m;
  index += Record("B.RSP", "03/07/88", "09:05", "B");
  test::WriteFile("TAX.ndx", index);
  test::Keys(" <Enter>");
  EXPECT_EQ(Run(app::RetrieveResponsesCommand), kCommandDone);
  EXPECT_TRUE(DialogShowed("Only the first 10000 records of TAX.ndx are listed"));
  EXPECT_EQ(gRowChosen.substr(0, 9), "\u2551M.RSP ");
  EXPECT_EQ(Buffer(0), "Mary      ");
}

TEST_F(CommandsTest, RetrieveAndDeleteWithNoResponseFiles) {
  for (auto command : {app::RetrieveResponsesCommand, app::DeleteResponsesCommand}) {
    gKeysSeen.clear();
    test::Keys(" ");
    EXPECT_EQ(Run(command), kCommandCancelled);
    EXPECT_TRUE(DialogShowed("There are no  Response Files for the current Prompt File"));
  }
}

TEST_F(CommandsTest, SavingOverAnExistingFileAsksAndRewritesItsDosName) {
  test::WriteFile("smith", "old\r\n");
  FillSmith();
  const int beeps = platform::BeepCount();
  test::Keys("SMITH<Enter>n  SMITH<Enter>ySmith family<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_TRUE(DialogShowed("The file SMITH already exists.  Okay to delete it? (Y/N) N"));
  EXPECT_GE(platform::BeepCount(), beeps + 2);
  EXPECT_EQ(test::ReadFile("smith"), kSmithFile);
  int files = 0;
  for (const auto& e : fs::directory_iterator("."))
    files += e.path().filename() != "TAX.ndx" && e.path().filename() != ".TAX.ndx.lock";
  EXPECT_EQ(files, 1);
}

TEST_F(CommandsTest, SaveUnderAnIndexedNameOffersItsTitleAndRestampsIt) {
  const std::string oldTitle = "Old title" + std::string(31, ' ');
  test::WriteFile("JONES", "x\r\n");
  test::WriteFile("TAX.ndx", Record("JONES", "12/31/87", "23:59", oldTitle));
  test::Keys("jones<Enter>y<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), Record("JONES", "03/07/88", "09:05", oldTitle));
  EXPECT_EQ(test::ReadFile("JONES").substr(0, 42), oldTitle + "\r\n");
}

TEST_F(CommandsTest, SaveCancelledWritesNothing) {
  for (const char* keys : {"<Esc>", "<Enter>", "SMITH<Enter><Esc>", "SMITH<Enter><Enter>"}) {
    test::Keys(keys);
    EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled) << keys;
  }
  EXPECT_FALSE(fs::exists("SMITH"));
  EXPECT_FALSE(fs::exists("TAX.ndx"));
}

TEST_F(CommandsTest, TypedNamesLoseLeadingBlanks) {
  test::Keys("  SMITH<Enter>t<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_TRUE(fs::exists("SMITH"));
  EXPECT_EQ(test::ReadFile("TAX.ndx").substr(0, 6), std::string("SMITH\0", 6));
}

// Names a save must not write: the notice names the file and says why, the
// name is asked for again, and nothing on disk changes.
TEST_F(CommandsTest, SaveRefusesNamesItMustNotWrite) {
  session::gSession.promptFileName = "TAX.pro";
  session::gSession.formFileName = "W2.frm";
  test::WriteFile("TAX.pro", "Tax\r\n");
  test::WriteFile("TAX.ndx", "");
  test::WriteFile("W2.frm", "Form\r\n");
  ASSERT_EQ(::mkfifo("FIFO", 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", "NULL"), 0);
  fs::create_directory("DIR");
  test::WriteFile("RO", "kept\r\n");
  ::chmod("RO", 0444);
  const struct {
    const char* name;
    const char* notice;
  } cases[] = {
      {"../x", "Unable to write ../x: not a name of a file in this directory"},
      {"x/../../y", "Unable to write x/../../y: not a name of a file in this directory"},
      {".TAX.ndx.loc", "Unable to write .TAX.ndx.loc: not a name of a file in this directory"},
      {"tax.ndx", "Unable to write tax.ndx: it is the response index"},
      {"TAX.PRO", "Unable to write TAX.PRO: it is the prompt file"},
      {"w2.frm", "Unable to write w2.frm: it is the form file"},
      {"W2.ctl", "Unable to write W2.ctl: it is the control file"},
      {"FIFO", "Unable to write FIFO: Is a named pipe"},
      {"NULL", "Unable to write NULL: Is a character device"},
      {"DIR", "Unable to write DIR: Is a directory"},
      {"RO", "Unable to write RO: Is read-only"},
  };
  for (const auto& c : cases) {
    gKeysSeen.clear();
    test::Keys((std::string(c.name) + "<Enter> <Esc>").c_str());
    EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled) << c.name;
    EXPECT_TRUE(DialogShowed(c.notice)) << c.name;
    ASSERT_FALSE(gKeysSeen.empty());
    EXPECT_NE(gKeysSeen.back().dialogLine.find("Enter the name of the file"), std::string::npos)
        << "asked again after " << c.name;
  }
  EXPECT_EQ(fs::status("FIFO").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::symlink_status("NULL").type(), fs::file_type::symlink);
  EXPECT_EQ(test::ReadFile("RO"), "kept\r\n");
  EXPECT_EQ(test::ReadFile("TAX.ndx"), "");
  EXPECT_EQ(test::ReadFile("TAX.pro"), "Tax\r\n");
  EXPECT_FALSE(fs::exists("W2.ctl"));
}

TEST_F(CommandsTest, IndexThatCannotBeWrittenReportsAndLeavesNoResponseFile) {
  fs::create_directory("TAX.ndx");
  test::Keys("SMITH<Enter>t<Enter> ");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to write TAX.ndx: Is a directory"));
  EXPECT_FALSE(fs::exists("SMITH"));
}

// The response file was written, then the index could not be: the response
// file is put back as it was (a new one removed, an old one's bytes back),
// so that what the index says and what the files hold still agree.
TEST_F(CommandsTest, FailedIndexWriteAfterTheResponseFilePutsItBack) {
  const std::string index = Record("OLD", "12/31/87", "23:59", "Old");
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "replacing a file" : "a new file");
    test::WriteFile("TAX.ndx", index);
    test::WriteFile("OLD", "old\r\n");
    FillSmith();
    platform::InjectFileFault(platform::FileOp::Rename, EIO, "TAX.ndx");
    gKeysSeen.clear();
    test::Keys(existed ? "OLD<Enter>y<Enter> " : "NEW<Enter>t<Enter> ");
    EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
    EXPECT_FALSE(platform::FileFaultPending());
    EXPECT_TRUE(DialogShowed("Unable to write TAX.ndx: Input/output error"));
    EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
    EXPECT_EQ(test::ReadFile("OLD"), "old\r\n");
    EXPECT_FALSE(fs::exists("NEW"));
    EXPECT_EQ(TemporaryFiles(), 0);
  }
}

// Another clerk saves while this one types the title: the other entry is
// in the index afterwards, for the index is read again just before it is
// changed.
screen::KeyCode OtherClerkSavesOnTitle(screen::KeyCode key) {
  if (key == 't') {
    test::WriteFile("JONES", "x\r\n");
    test::WriteFile("TAX.ndx",
                    test::ReadFile("TAX.ndx") + Record("JONES", "03/07/88", "09:04", "Jones"));
  }
  return RecordKey(key);
}

TEST_F(CommandsTest, AnEntrySavedByAnotherInstanceMeanwhileIsKept) {
  test::WriteFile("ADAMS", "x\r\n");
  test::WriteFile("TAX.ndx", Record("ADAMS", "03/07/88", "09:00", "Adams"));
  screen::SetKeyFilter(OtherClerkSavesOnTitle);
  test::Keys("SMITH<Enter>t<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_EQ(test::ReadFile("TAX.ndx"),
            Record("ADAMS", "03/07/88", "09:00", "Adams") +
                Record("JONES", "03/07/88", "09:04", "Jones") +
                Record("SMITH", "03/07/88", "09:05", "t" + std::string(39, ' ')));
}

// A read-only index is not replaced by the rename of a save (which would
// ignore its mode), and the response file written for it is taken back.
TEST_F(CommandsTest, AReadOnlyIndexIsLeftAlone) {
  const std::string index = Record("OLD", "12/31/87", "23:59", "Old");
  test::WriteFile("OLD", "old\r\n");
  test::WriteFile("TAX.ndx", index);
  ::chmod("TAX.ndx", 0444);
  test::Keys("NEW<Enter>t<Enter> ");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to write TAX.ndx: Is read-only"));
  EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
  EXPECT_FALSE(fs::exists("NEW"));
}

// A directory that takes no new file refuses the first file the save
// creates with EACCES, as the file layer is told to here; the old index
// stays and nothing is saved.
TEST_F(CommandsTest, SaveInAReadOnlyDirectoryReports) {
  const std::string index = Record("JONES", "12/31/87", "23:59", "Jones");
  test::WriteFile("JONES", "x\r\n");
  test::WriteFile("TAX.ndx", index);
  platform::InjectFileFault(platform::FileOp::Create, EACCES);
  test::Keys("SMITH<Enter>t<Enter> ");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_FALSE(platform::FileFaultPending());
  EXPECT_TRUE(DialogShowed("Unable to write SMITH: Permission denied"));
  EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
  EXPECT_FALSE(fs::exists("SMITH"));
}

// Another instance holds the index's lock and does not let go: the save
// gives up after a moment with a notice, and writes nothing.
TEST_F(CommandsTest, SaveWhileAnotherInstanceHoldsTheIndexSaysSo) {
  test::WriteFile("TAX.ndx", "");
  platform::DosLock other;
  ASSERT_TRUE(other.Acquire(".TAX.ndx.lock", 0, 0));
  test::Keys("SMITH<Enter>t<Enter> ");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to lock TAX.ndx: it is in use by another program"));
  EXPECT_FALSE(fs::exists("SMITH"));
  EXPECT_EQ(test::ReadFile("TAX.ndx"), "");
  other.Release();
  gKeysSeen.clear();
  test::Keys("SMITH<Enter>t<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
}

// The lock file cannot be had: the notice names it, as it is not the file
// the user knows.
TEST_F(CommandsTest, SaveWhenTheLockFileIsRefusedNamesIt) {
  ASSERT_EQ(::mkdir(".TAX.ndx.lock", 0700), 0);
  test::Keys("SMITH<Enter>t<Enter> ");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to lock TAX.ndx: cannot open .TAX.ndx.lock: Is a directory"));
  EXPECT_FALSE(fs::exists("SMITH"));
}

// A save killed before its rename left a temporary copy of the answers: the
// next save in that directory removes it, and only what is this program's
// and older than the run.
TEST_F(CommandsTest, SaveRemovesStaleTemporaryFiles) {
  const std::string stale = ".SMITH.vorn-Ab12Cd", fresh = ".JONES.vorn-Ab12Cd";
  test::WriteFile(stale, "123-45-6789");
  test::WriteFile(fresh, "123-45-6789");
  const timespec times[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), times, 0), 0);
  test::Keys("SMITH<Enter>t<Enter>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandStays);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
}

// The disk fills up after the first lines of the response file, or the
// rename that puts it in place fails: the old file and the old index stay,
// and no temporary file is left.
TEST_F(CommandsTest, ResponseFileThatFailsHalfWayKeepsTheOldFiles) {
  const std::string index = Record("SMITH", "12/31/87", "23:59", "Old");
  const struct {
    const char* what;
    platform::FileOp op;
    int skip;
    const char* notice;
  } cases[] = {
      {"full disk", platform::FileOp::Write, 2, "Unable to write SMITH: No space left on device"},
      {"failed rename", platform::FileOp::Rename, 0, "Unable to write SMITH: Input/output error"},
      {"failed close", platform::FileOp::Close, 0, "Unable to write SMITH: Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile("SMITH", "old\r\n");
    test::WriteFile("TAX.ndx", index);
    FillSmith();
    platform::InjectFileFault(c.op, c.op == platform::FileOp::Write ? ENOSPC : EIO, "SMITH",
                              c.skip);
    gKeysSeen.clear();
    test::Keys("SMITH<Enter>yt<Enter> ");
    EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
    EXPECT_FALSE(platform::FileFaultPending());
    EXPECT_TRUE(DialogShowed(c.notice));
    EXPECT_EQ(test::ReadFile("SMITH"), "old\r\n");
    EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
    EXPECT_EQ(TemporaryFiles(), 0);
  }
}

TEST_F(CommandsTest, DeleteAsksFirstAndLeavesTheIndexRecord) {
  for (const char* name : {"ADAMS", "JONES"}) test::WriteFile(name, "x\r\n");
  const std::string index =
      Record("JONES", "01/01/88", "10:00", "j") + Record("ADAMS", "01/01/88", "10:00", "a");
  test::WriteFile("TAX.ndx", index);
  for (const char* keys : {"J<Enter>n", "J<Enter><Enter>", "J<Enter><Esc>", "<Esc>"}) {
    test::Keys(keys);
    EXPECT_EQ(Run(app::DeleteResponsesCommand), kCommandCancelled) << keys;
    EXPECT_TRUE(fs::exists("JONES"));
  }
  gKeysSeen.clear();
  test::Keys("J<Enter>y");
  EXPECT_EQ(Run(app::DeleteResponsesCommand), kCommandDone);
  EXPECT_TRUE(DialogShowed("Okay to delete JONES? (Y/N) N"));
  EXPECT_FALSE(fs::exists("JONES"));
  EXPECT_TRUE(fs::exists("ADAMS"));
  EXPECT_EQ(test::ReadFile("TAX.ndx"), index);
  EXPECT_EQ(responses::LoadIndex("TAX.ndx"), 1);
}

TEST_F(CommandsTest, QuestionsAndNoticesAsShown) {
  test::Keys("<Esc>");
  EXPECT_EQ(Run(app::SaveResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("\u2551 Enter the name of the file in which to store responses "));
  test::Keys("<Esc>");
  EXPECT_EQ(Run(app::ClearResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("\u2551 Erase the current responses? (Y/N) N "));
  gKeysSeen.clear();
  char name[app::kAskedNameRoom] = {};
  test::Keys("NOFILE<Enter> <Esc>");
  EXPECT_FALSE(Run([&] { return app::AskExistingFileName("Which file? ", name) ? 1 : 0; }));
  // The notice's key is the one before the last; the last is the Esc asked
  // for the name again.
  ASSERT_EQ(gKeysSeen.size(), 9u);
  EXPECT_NE(gKeysSeen[7].dialogLine.find("\u2551 The file NOFILE doesn't exist "),
            std::string::npos)
      << gKeysSeen[7].dialogLine;
  EXPECT_EQ(gKeysSeen[7].beeps, gKeysSeen[6].beeps + 1);
  EXPECT_NE(gKeysSeen[8].dialogLine.find("\u2551 Which file? "), std::string::npos);
  // A name that is there but is no file to read says why.
  fs::create_directory("FORMS");
  gKeysSeen.clear();
  test::Keys("FORMS<Enter> <Esc>");
  EXPECT_FALSE(Run([&] { return app::AskExistingFileName("Which file? ", name) ? 1 : 0; }));
  EXPECT_TRUE(DialogShowed("\u2551 The file FORMS cannot be read: Is a directory "));
}

TEST_F(CommandsTest, ClearAnsweredNoKeepsTheAnswers) {
  FillSmith();
  List()->current = Field(1);
  test::Keys("<Enter>");
  EXPECT_EQ(Run(app::ClearResponsesCommand), kCommandCancelled);
  EXPECT_EQ(Buffer(0), "Ann Smith ");
  EXPECT_EQ(List()->current, Field(1));
}

}  // namespace
}  // namespace responses_test

namespace responses_test {
namespace {

TEST_F(CommandsTest, DeleteThatFailsSaysSo) {
  test::WriteFile("JONES", "x\r\n");
  test::WriteFile("TAX.ndx", Record("JONES", "01/01/88", "10:00", "j"));
  platform::InjectFileFault(platform::FileOp::Unlink, EACCES, "JONES");
  test::Keys("<Enter>y ");
  EXPECT_EQ(Run(app::DeleteResponsesCommand), kCommandCancelled);
  EXPECT_TRUE(DialogShowed("Unable to delete JONES: Permission denied"));
  EXPECT_TRUE(fs::exists("JONES"));
}

}  // namespace
}  // namespace responses_test
