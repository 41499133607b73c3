// Print all shared out to worker processes prints byte for byte what one
// loop prints, tells the same problems in the same places and leaves the
// same answers behind, whatever one set leaves for the next: a formula that
// reads one computed after it, a response file too short to fill every
// field, and a running total that never lets go of the sets before.
#include "session/print_in_parts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/shell_fixture.h"
#include "platform/pc.h"
#include "responses/response_index.h"
#include "session/carried_answers.h"
#include "session/print_job.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

constexpr size_t kSets = 400;

// B1 reads B2 as the set before left it: what a set leaves reaches one set
// further. In the running total, B1 adds each set's amount to all before.
constexpr const char* kAheadFormula = "=B2+A2";
constexpr const char* kTotalFormula = "=B2+A2\r\n\r\nB2 Copy\r\n=B1";

std::string PromptFile(const char* formulas) {
  std::string text =
      "Carry sheet\r\nA1 Name\r\n\"xxxxxxxxxx\"\r\nName\r\nA2 Amount\r\n0\r\n"
      "Amount\r\nB1 Carried\r\n";
  text += formulas;
  if (std::strcmp(formulas, kAheadFormula) == 0) text += "\r\n\r\nB2 Ten\r\n=A2*10";
  return text + "\r\n\r\n";
}

struct Case {
  const char* name;
  const char* formulas;
  int parts;
  size_t mostPartBytes;
  session::SetFiles files;
  std::vector<size_t> shortSets;  // files with a name and no amount
  int byWorkers;
  int redone;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class PrintInPartsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    ASSERT_TRUE(scratch_.Make("print-parts"));
    ASSERT_TRUE(scratch_.Enter());
    test::WriteFile("CARRY.PRO", PromptFile(c.formulas));
    test::WriteFile("CARRY.FRM", "Carry form\r\n^A1        ^ ^A2  ^ ^B1      ^ ^B2      ^\r\n");
    for (size_t k = 0; k < kSets; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "R%03zu.RSP", k);
      std::string text = "Set " + std::to_string(k) + "\r\nName " + std::to_string(k) + "\r\n";
      bool isShort = false;
      for (size_t s : c.shortSets) isShort = isShort || s == k;
      if (!isShort) text += std::to_string(k * 7 % 101) + "\r\n";
      if (k == 70) text.clear();                 // reads as nothing: passed over in silence
      if (k != 90) test::WriteFile(name, text);  // 90 is listed but gone
      responses::IndexEntry entry{};
      std::snprintf(entry.fileName, sizeof entry.fileName, "%s", name);
      entries_.push_back(entry);
    }

    test::StartHeadless();
    app::ResetProgramState();
    screen::InitScreen(0);
    ASSERT_NO_FATAL_FAILURE(apptest::LayOutShell("CARRY.PRO", "CARRY.FRM"));
  }

  void TearDown() override {
    app::ResetProgramState();
    platform::StopPlatform();
  }

  struct Printed {
    std::string bytes;
    std::vector<std::string> reports;
    std::string left;  // the carried answers afterwards
    session::PartsPrinted parts;
  };

  Printed Print(int parts, size_t mostPartBytes, session::SetFiles files) {
    Printed printed;
    const size_t before = platform::PrinterBytes().size();
    std::string error;
    EXPECT_TRUE(session::OpenPrintJob("t", error)) << error;
    const forms::PrinterForm form(false);
    printed.parts = session::PrintSetsInParts(
        entries_, form, parts, files,
        [&](const std::string& problem) { printed.reports.push_back(problem); }, mostPartBytes);
    EXPECT_TRUE(session::ClosePrintJob(error)) << error;
    printed.bytes = platform::PrinterBytes().substr(before);
    printed.left = session::CarriedAnswers();
    return printed;
  }

  test::ScratchDir scratch_;
  std::vector<responses::IndexEntry> entries_;
};

TEST_P(PrintInPartsTest, PrintsWhatOneLoopPrints) {
  const Case& c = GetParam();
  const std::string start = session::CarriedAnswers();
  const Printed one = Print(1, session::kMostPartBytes, c.files);
  ASSERT_TRUE(session::RestoreCarriedAnswers(start));
  const Printed parts = Print(c.parts, c.mostPartBytes, c.files);

  // Every set but the empty and the missing one printed; the missing file
  // told only when the index load had looked at it.
  EXPECT_EQ(one.bytes.size(), (kSets - 2) * forms::PrinterForm(false).Size());
  EXPECT_EQ(one.reports.size(), c.files == session::SetFiles::Checked ? 1u : 0u);
  EXPECT_EQ(parts.bytes, one.bytes);
  EXPECT_EQ(parts.reports, one.reports);
  EXPECT_EQ(parts.left, one.left);
  EXPECT_EQ(parts.parts.byWorkers, c.byWorkers);
  EXPECT_EQ(parts.parts.redone, c.redone);
}

const Case kCases[] = {
    {"AheadInThreeParts",
     kAheadFormula,
     3,
     session::kMostPartBytes,
     session::SetFiles::Checked,
     {20, 21},
     3,
     0},
    {"AheadFilesLookedAtWhenRead",
     kAheadFormula,
     3,
     session::kMostPartBytes,
     session::SetFiles::Unchecked,
     {},
     3,
     0},
    // Sets 131 and 132, read before the second part (which starts at 133),
    // carry no amount: that part's worker cannot know the one of set 130,
    // and its part is done again.
    {"ShortSetsBeforeAPart",
     kAheadFormula,
     3,
     session::kMostPartBytes,
     session::SetFiles::Checked,
     {131, 132},
     2,
     1},
    // Rounds of 2 parts of 125 sets: [0, 250) in workers, [250, 400) here.
    {"RoundsOfParts", kAheadFormula, 2, 1, session::SetFiles::Checked, {}, 2, 0},
    {"RunningTotal",
     kTotalFormula,
     3,
     session::kMostPartBytes,
     session::SetFiles::Checked,
     {},
     1,
     2},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintInPartsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
