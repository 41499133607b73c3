// The control file: its name, the backslash escapes, and which lines set
// which printer strings.
#include <string>

#include "forms/control_file.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "forms_fixture.h"
#include "support/cases.h"

namespace formstest {
namespace {

using forms::ApplyControlLine;
using forms::ControlFileName;
using forms::DecodePrinterString;

TEST(ControlFileName, ExtensionFromTheFirstDot) {
  EXPECT_EQ(ControlFileName("TAX.FRM"), "TAX.ctl");
  EXPECT_EQ(ControlFileName("TAX"), "TAX.ctl");
  EXPECT_EQ(ControlFileName("C:\\DATA.1\\TAX.FRM"), "C:\\DATA.ctl");
  EXPECT_EQ(ControlFileName("../forms.d/TAX.FRM"), "../forms.d/TAX.ctl");
  EXPECT_EQ(ControlFileName("./W2"), "./W2.ctl");
}

TEST(DecodePrinterString, Escapes) {
  struct Case {
    const char* written;
    std::string decoded;
  } cases[] = {
      {"X\\027E",
       "X\x1b"
       "E"},
      {"\\0271",
       "\x1b"
       "1"},  // exactly three digits
      {"\\010\\013", "\n\r"},
      {"\\012", "\f"},     // decimal: 12 is the form feed
      {"\\032", " "},      // the only way to a blank
      {"\\283", "\x1b"},   // 283 modulo 256
      {"\\000", "\\000"},  // a zero byte stands for itself
      {"\\256", "\\256"},
      {"\\12", "\\12"},  // too few digits
      {"a\\b\\", "a\\b\\"},
      {"", ""},
  };
  test::ForEachCase(cases, &Case::written, [&](const Case& c) {
    EXPECT_EQ(DecodePrinterString(c.written), c.decoded) << c.written;
  });

  EXPECT_EQ(DecodePrinterString(std::string(100, 'p')), std::string(79, 'p'));
  std::string escapes;
  for (int i = 0; i < 90; ++i) escapes += "\\027";
  EXPECT_EQ(DecodePrinterString(escapes), std::string(79, '\x1b'));
}

using ControlLineTest = FormsTest;

TEST_F(ControlLineTest, WhichLinesSetWhat) {
  prompts::PromptRecord* a1 = Field("A1", prompts::kText);
  prompts::PromptRecord* b2 = Field("B2", prompts::kText);

  ASSERT_TRUE(ApplyControlLine("A1 E F"));
  EXPECT_STREQ(a1->printerPrefix, "E");
  EXPECT_STREQ(a1->printerSuffix, "F");

  ASSERT_TRUE(ApplyControlLine("a1 X\\027E \\027F ignored"));
  EXPECT_STREQ(a1->printerPrefix,
               "X\x1b"
               "E");
  EXPECT_STREQ(a1->printerSuffix,
               "\x1b"
               "F");

  // Only white space is skipped after the name: a leading escape survives.
  ASSERT_TRUE(ApplyControlLine("#B2\t \\027E"));
  EXPECT_STREQ(b2->printerPrefix,
               "\x1b"
               "E");
  EXPECT_EQ(b2->printerSuffix, nullptr);  // prefix only

  // A later prefix-only line replaces the prefix and keeps the suffix.
  ASSERT_TRUE(ApplyControlLine("A1 G"));
  EXPECT_STREQ(a1->printerPrefix, "G");
  EXPECT_STREQ(a1->printerSuffix,
               "\x1b"
               "F");

  const char* passedOver[] = {"A1",      "A1   ", "C3 E F",      "A0 E F",
                              "AB1 E F", "",      "\\027 \\027", "A201 E F"};
  for (const char* line : passedOver) EXPECT_FALSE(ApplyControlLine(line)) << line;
  EXPECT_STREQ(a1->printerPrefix, "G");
}

TEST_F(ControlLineTest, LoadedBesideTheFormFile) {
  prompts::PromptRecord* a1 = Field("A1", prompts::kText);
  prompts::PromptRecord* a2 = Field("A2", prompts::kText);
  std::string form = scratch_.Write("TAX.FRM", "Tax form\r\n^A1^ ^A2^\r\n");
  // Names are found without regard to case, as on DOS.
  scratch_.Write("TAX.CTL",
                 "A1 \\027E \\027F\r\n"
                 "garbage line\r\n" +
                     std::string(200, '#') + " A2 P S\r\n");
  std::string message;
  ASSERT_TRUE(forms::LoadFormFile(form, message)) << message;
  EXPECT_STREQ(a1->printerPrefix,
               "\x1b"
               "E");
  EXPECT_STREQ(a1->printerSuffix,
               "\x1b"
               "F");
  // The over-long line came in pieces; its second piece names A2.
  EXPECT_STREQ(a2->printerPrefix, "P");
  EXPECT_STREQ(a2->printerSuffix, "S");
}

TEST_F(ControlLineTest, MissingControlFileIsNoError) {
  Field("A1", prompts::kText);
  std::string form = scratch_.Write("PLAIN.frm", "Plain\n^A1^\n");
  std::string message;
  ASSERT_TRUE(forms::LoadFormFile(form, message));
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(prompts::FindField(0, 0)->printerPrefix, nullptr);
}

}  // namespace
}  // namespace formstest
