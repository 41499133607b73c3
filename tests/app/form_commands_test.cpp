// The print and display commands on the headless PC, with the shell's
// windows and data-entry screen laid out from tests/fixtures/forms/WORK.*:
// the question, the answers each command takes, the printer job and its
// failures, the screen pages and their prompts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_entry_screen.h"
#include "app/form_commands.h"
#include "app/program_state.h"
#include "app/shell_fixture.h"
#include "entry/get_field.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "platform/pc.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "responses/response_index.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/session_state.h"
#include "session/shell_windows.h"
#include "support/files.h"
#include "support/headless.h"

namespace formstest {
namespace {

namespace fs = std::filesystem;

// The printed form of WORK.frm for one set of answers (name cut or padded
// to 10, the age and twice the age).
std::string WorkForm(const char* name, int age, bool responsesOnly = false) {
  char line1[64];
  char line2[64];
  std::snprintf(line1, sizeof line1,
                "%s\x1b"
                "E%-10s\x1b"
                "F%s%-5d",
                responsesOnly ? "      " : "Name: ", name,
                responsesOnly ? "       " : "  Age: ", age);
  std::snprintf(line2, sizeof line2, "%s%-8.2f", responsesOnly ? "       " : "Twice: ", age * 2.0);
  return std::string(line1) + "\r\n" + line2 + "\r\n\f";
}

class FormCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("forms-commands"));
    ASSERT_TRUE(scratch_.Enter());
    dir_ = scratch_.path();
    for (const char* name : {"WORK.pro", "WORK.frm", "WORK.ctl"}) {
      fs::copy_file(std::string(VORN_SOURCE_DIR) + "/tests/fixtures/forms/" + name, name);
    }

    platform::PlatformOptions options;
    options.dumpFile = dir_ + "/dump.txt";
    test::StartHeadless(options);
    app::ResetProgramState();
    screen::InitScreen(0);

    session::gSession.indexFileName = "WORK.ndx";
    ASSERT_NO_FATAL_FAILURE(apptest::LayOutShell("WORK.pro", "WORK.frm"));
  }

  void TearDown() override {
    app::ResetProgramState();
    platform::StopPlatform();
  }

  static prompts::PromptRecord* Prompt(int letter, int number) {
    return prompts::FindField(letter, number);
  }
  // Types an answer into the edit buffer of A1 (name) or A2 (age).
  static void Answer(int number, const char* text) {
    entry::GetField* field = session::FieldOfPrompt(Prompt(0, number));
    std::memset(field->buffer, ' ', std::strlen(field->buffer));
    std::memcpy(field->buffer, text, std::strlen(text));
  }
  static std::string TextValue(int number) {
    std::string text = Prompt(0, number)->textValue;
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Saves a response file and enters it in the index file.
  static void SaveAnswers(const char* file, const char* name, const char* age) {
    test::WriteFile(file, std::string("Answers\r\n") + name + "\r\n" + age + "\r\n");
    responses::LoadIndex("WORK.ndx");
    responses::AddIndexEntry(file, "Answers");
    std::string error;
    ASSERT_EQ(responses::WriteIndex("WORK.ndx", error), 0) << error;
    responses::ReleaseIndex();
  }

  // The screens taken at the <Snap>s of the key script, each 25 rows.
  std::vector<std::vector<std::string>> Snaps() {
    std::vector<std::vector<std::string>> snaps;
    std::string dump = scratch_.Read("dump.txt");
    size_t at = 0;
    while ((at = dump.find("screen\n", at)) != std::string::npos) {
      at += 7;
      std::vector<std::string> rows;
      for (int row = 0; row < 25; ++row) {
        size_t end = dump.find('\n', at);
        rows.push_back(dump.substr(at, end - at));
        at = end + 1;
      }
      snaps.push_back(rows);
    }
    return snaps;
  }

  test::ScratchDir scratch_;
  std::string dir_;  // its path
};

TEST_F(FormCommandsTest, PrintCurrentFormAsksAndPrintsTheCurrentAnswers) {
  Answer(0, "Smith");
  Answer(1, "   42");
  test::Keys("<Snap>n");
  EXPECT_EQ(app::PrintCurrentForm(nullptr), app::kCommandStays);
  EXPECT_EQ(platform::PrinterBytes(), WorkForm("Smith", 42));
  EXPECT_EQ(TextValue(0), "Smith");  // the buffers were stored

  auto snaps = Snaps();
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0][1].find("Print only the responses? (Y/N) Y"), std::string::npos)
      << snaps[0][1];

  // Any other answer than N prints the values alone, at their places.
  for (const char* key : {"<Enter>", "<Esc>", "y"}) {
    test::Keys(key);
    size_t before = platform::PrinterBytes().size();
    app::PrintCurrentForm(nullptr);
    EXPECT_EQ(platform::PrinterBytes().substr(before), WorkForm("Smith", 42, true)) << key;
  }
}

TEST_F(FormCommandsTest, PrintAllFormsFollowsTheIndexOrder) {
  SaveAnswers("ZED.RSP", "Jones", "7");
  SaveAnswers("ABE.RSP", "Adams", "30");
  Answer(0, "Smith");
  test::Keys("n");
  EXPECT_EQ(app::PrintAllForms(nullptr), app::kCommandStays);
  EXPECT_EQ(platform::PrinterBytes(), WorkForm("Adams", 30) + WorkForm("Jones", 7));
  // The fields keep the last file's answers; the screen is left as it was.
  EXPECT_EQ(TextValue(0), "Jones");
  EXPECT_EQ(std::string(session::FieldOfPrompt(Prompt(0, 0))->buffer).substr(0, 5), "Smith");
  EXPECT_EQ(responses::IndexCount(), 0);  // released
}

TEST_F(FormCommandsTest, ResponseFileThatReadsAsNothingGetsNoForm) {
  SaveAnswers("ABE.RSP", "Adams", "30");
  SaveAnswers("BOB.RSP", "Brown", "5");
  test::WriteFile("BOB.RSP", "");  // emptied after it was saved
  test::Keys("n");
  app::PrintAllForms(nullptr);
  // Not a second copy of Adams' form under Brown's name.
  EXPECT_EQ(platform::PrinterBytes(), WorkForm("Adams", 30));
}

TEST_F(FormCommandsTest, NoWindowLeftForTheForm) {
  while (screen::OpenWindow(5, 5, 6, 6, nullptr, screen::WIN_VISIBLE, 0, 0) > 0) {
  }
  screen::WindowId before = screen::CurrentWindow();
  int beeps = platform::BeepCount();
  test::Keys("");
  EXPECT_EQ(app::ShowCurrentForm(nullptr), app::kCommandStays);  // no key is waited for
  EXPECT_EQ(screen::CurrentWindow(), before);
  EXPECT_GT(platform::BeepCount(), beeps);
}

TEST_F(FormCommandsTest, NoIndexPrintsNothing) {
  platform::SetPrinterDestination("|exit 1");  // would fail loudly if a job were made
  test::Keys("n");
  EXPECT_NO_THROW(app::PrintAllForms(nullptr));  // no notice waits for a key
  EXPECT_TRUE(platform::PrinterBytes().empty());
}

TEST_F(FormCommandsTest, PrintAllFormsPassesOverListedFilesThatAreGone) {
  SaveAnswers("ABE.RSP", "Adams", "30");
  SaveAnswers("BOB.RSP", "Brown", "5");
  SaveAnswers("CAL.RSP", "Cole", "9");
  fs::remove("ABE.RSP");
  fs::remove("CAL.RSP");
  test::Keys("n");
  EXPECT_NO_THROW(app::PrintAllForms(nullptr));  // no notice waits for a key
  EXPECT_EQ(platform::PrinterBytes(), WorkForm("Brown", 5));
  // With none left, no job at all, as with no index.
  fs::remove("BOB.RSP");
  platform::SetPrinterDestination("|exit 1");  // would fail loudly if a job were made
  test::Keys("n");
  EXPECT_NO_THROW(app::PrintAllForms(nullptr));
}

// Runs `command` with the answer N and one key for a notice; the screen
// at the notice, or nothing when none was shown.
#define EXPECT_NOTICE(command, text)                                                 \
  do {                                                                               \
    size_t before = Snaps().size();                                                  \
    test::Keys("n<Snap>x");                                                          \
    EXPECT_EQ(command(nullptr), app::kCommandStays);                                 \
    auto snaps = Snaps();                                                            \
    ASSERT_EQ(snaps.size(), before + 1);                                             \
    EXPECT_NE(snaps.back()[1].find(text), std::string::npos) << snaps.back()[1];     \
    EXPECT_NE(snaps.back()[2].find("Press any key to continue"), std::string::npos); \
  } while (0)

TEST_F(FormCommandsTest, PrinterThatCannotBeOpenedChangesNothing) {
  Answer(0, "Smith");
  SaveAnswers("ABE.RSP", "Adams", "30");
  platform::SetPrinterDestination(dir_ + "/no/such/dir/lpt");
  EXPECT_NOTICE(app::PrintCurrentForm, "cannot open printer file");
  EXPECT_NOTICE(app::PrintAllForms, "cannot open printer file");
  // The buffers were not stored and no response file was read.
  EXPECT_EQ(TextValue(0), "");
}

TEST_F(FormCommandsTest, FailingPrinterCommandIsShown) {
  SaveAnswers("ABE.RSP", "Adams", "30");
  platform::SetPrinterDestination("|cat >/dev/null; echo jammed >&2; exit 3");
  EXPECT_NOTICE(app::PrintCurrentForm, "failed with status 3: jammed");
  EXPECT_NOTICE(app::PrintAllForms, "failed with status 3: jammed");
}

TEST_F(FormCommandsTest, EachPrintCommandIsOneJob) {
  // Every job runs the command once.
  platform::SetPrinterDestination("|cat >> paper.txt; echo job >> jobs.txt");
  SaveAnswers("ABE.RSP", "Adams", "30");
  SaveAnswers("BOB.RSP", "Brown", "5");
  test::Keys("n");
  app::PrintAllForms(nullptr);
  EXPECT_EQ(test::ReadFile("paper.txt"), WorkForm("Adams", 30) + WorkForm("Brown", 5));
  EXPECT_EQ(test::ReadFile("jobs.txt"), "job\n");
}

TEST_F(FormCommandsTest, ShowCurrentFormOnTheWholeScreen) {
  Answer(0, "Smith");
  Answer(1, "   42");
  screen::WindowId before = screen::CurrentWindow();
  test::Keys("n<Snap>x");
  EXPECT_EQ(app::ShowCurrentForm(nullptr), app::kCommandStays);
  EXPECT_EQ(screen::CurrentWindow(), before);  // the form window is gone
  EXPECT_TRUE(platform::PrinterBytes().empty());
  auto snaps = Snaps();
  ASSERT_EQ(snaps.size(), 1u);
  const auto& rows = snaps[0];
  EXPECT_EQ(rows[0], "Name: Smith       Age: 42" + std::string(55, ' '));  // no printer strings
  EXPECT_EQ(rows[1], "Twice: 84.00" + std::string(68, ' '));
  EXPECT_EQ(rows[2], std::string(80, ' '));
  EXPECT_EQ(rows[24], std::string(20, ' ') + "Press any key to continue " + std::string(34, ' '));
}

TEST_F(FormCommandsTest, ShowFormPagesOf24Lines) {
  forms::gForms.lines.clear();
  for (int i = 1; i <= 25; ++i) forms::gForms.lines.push_back("line " + std::to_string(i));
  // Esc at "see more" only goes on.
  test::Keys("n<Snap><Esc><Snap>x");
  app::ShowCurrentForm(nullptr);
  auto snaps = Snaps();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0][0].substr(0, 7), "line 1 ");
  EXPECT_EQ(snaps[0][23].substr(0, 8), "line 24 ");
  EXPECT_EQ(snaps[0][24].substr(20, 26), "Press any key to see more ");
  EXPECT_EQ(snaps[1][0].substr(0, 8), "line 25 ");
  EXPECT_EQ(snaps[1][1], std::string(80, ' '));  // the window was cleared
  EXPECT_EQ(snaps[1][24].substr(20, 26), "Press any key to continue ");

  forms::gForms.lines.pop_back();
  test::Keys("n<Snap>x");
  app::ShowCurrentForm(nullptr);
  snaps = Snaps();
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[2][23].substr(0, 8), "line 24 ");
  EXPECT_EQ(snaps[2][24].substr(20, 26), "Press any key to continue ");
}

TEST_F(FormCommandsTest, ShowAllFormsStopsAtEsc) {
  SaveAnswers("A.RSP", "Adams", "30");
  SaveAnswers("B.RSP", "Brown", "5");
  SaveAnswers("C.RSP", "Clark", "9");
  test::Keys("n<Snap>x<Snap><Esc>");
  EXPECT_EQ(app::ShowAllForms(nullptr), app::kCommandStays);
  auto snaps = Snaps();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0][0].substr(0, 26), "Name: Adams       Age: 30 ");
  EXPECT_EQ(snaps[1][0].substr(0, 26), "Name: Brown       Age: 5  ");
  EXPECT_EQ(TextValue(0), "Brown");  // C.RSP was never read

  test::Keys("y<Snap>x<Snap>x<Snap>x");
  app::ShowAllForms(nullptr);
  snaps = Snaps();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[4][0].substr(0, 26),
            std::string(6, ' ') + "Clark" + std::string(12, ' ') + "9  ");
  EXPECT_EQ(TextValue(0), "Clark");
}

TEST_F(FormCommandsTest, ShowAllFormsStartsEachFormOnAClearWindow) {
  // Two pages: the second ends with a line longer than the first line.
  forms::gForms.lines = {"Name: ^A1      ^"};
  for (int i = 2; i <= 24; ++i) forms::gForms.lines.push_back("");
  forms::gForms.lines.push_back("Signed ________________________ Age ^A2 ^");
  SaveAnswers("A.RSP", "Adams", "30");
  SaveAnswers("B.RSP", "Brown", "5");
  test::Keys("n<Snap>x<Snap>x<Snap>x<Snap>x");
  app::ShowAllForms(nullptr);
  auto snaps = Snaps();
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[1][0].substr(0, 41), "Signed ________________________ Age 30   ");
  // Brown's first page shows nothing of Adams' last one.
  EXPECT_EQ(snaps[2][0], "Name: Brown     " + std::string(64, ' '));
  EXPECT_EQ(snaps[2][24].substr(20, 26), "Press any key to see more ");
  EXPECT_EQ(snaps[3][0].substr(0, 41), "Signed ________________________ Age 5    ");
}

TEST_F(FormCommandsTest, ShowAllFormsWithNoIndexOpensAndClosesAtOnce) {
  screen::WindowId before = screen::CurrentWindow();
  test::Keys("n");
  EXPECT_NO_THROW(app::ShowAllForms(nullptr));
  EXPECT_EQ(screen::CurrentWindow(), before);
}

}  // namespace
}  // namespace formstest
