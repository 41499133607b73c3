// Merging values into template lines: value formatting, printer strings,
// responses-only mode, and what a number too long for its slot shows.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "forms/form_template.h"
#include "forms/merge.h"
#include "forms/slot_name.h"
#include "forms_fixture.h"
#include "platform/text.h"
#include "support/cases.h"

namespace formstest {
namespace {

using forms::FieldPosition;
using forms::FormatSlotValue;
using forms::MergeFormLine;

// Merges one line as if it opened a form: the position is new at each call, so an unnamed slot
// searches from the start of the field table. The line comes in by value because MergeFormLine
// rewrites its argument.
std::string Merge(std::string line, bool toPrinter, bool responsesOnly) {
  FieldPosition position;
  MergeFormLine(line, position, toPrinter, responsesOnly);
  return line;
}

using MergeTest = FormsTest;

TEST_F(MergeTest, ResponsesOnlyLeavesOnlyTheValues) {
  Field("A1", prompts::kText, "Smith");
  Field("A2", prompts::kNumber, "42", 42.0, 0);
  // The slots take 10 and 5 columns, both carets counted, and the text around them 6 and 7: 28 in
  // all. The merge has to keep that size, so each value stays in its columns when the labels go
  // blank.
  const std::string line = "Name: ^A1      ^  Age: ^A2 ^";
  ASSERT_EQ(line.size(), 28u);

  std::string only = Merge(line, false, true);
  EXPECT_EQ(only, std::string(6, ' ') + "Smith" + std::string(5, ' ') + std::string(7, ' ') + "42" +
                      std::string(3, ' '));
  EXPECT_EQ(only.size(), 28u);

  EXPECT_EQ(Merge(line, false, false), "Name: Smith       Age: 42   ");
}

TEST_F(MergeTest, SlotValuesByKind) {
  prompts::PromptRecord* text = Field("A1", prompts::kText, "Alexander the Great");
  prompts::PromptRecord* money = Field("A2", prompts::kNumber, "", -3.14159, 2);
  prompts::PromptRecord* total = Field("A3", prompts::kFormula, "A2*2", 1234.5);
  prompts::PromptRecord* phone = Field("A4", prompts::kTelephone, "(555) 123-4567");
  prompts::PromptRecord* big = Field("A5", prompts::kNumber, "", 123456.0, 0);
  prompts::PromptRecord* error = Field("A6", prompts::kFormula, "1/0", 1.7976931348623157e308);
  struct Case {
    prompts::PromptRecord* field;
    int width;
    const char* expected;
  } cases[] = {
      {text, 9, "Alexander"},  // cut to the slot
      {text, 22, "Alexander the Great   "},
      {money, 8, "-3.14   "},  // left-aligned, rounded by the format
      {total, 8, "1234.50 "},  // formulas have two decimals
      {phone, 16, "(555) 123-4567  "},
      {big, 6, "123456"},         // exactly fills
      {big, 5, "*****"},          // too long: the slot is marked, not overrun
      {error, 10, "**********"},  // the error value has 309 digits
  };
  test::ForEachCase(cases, &Case::field, [&](const Case& c) {
    EXPECT_EQ(FormatSlotValue(*c.field, c.width), c.expected) << c.expected;
  });
  // With no width passed, the field's own width decides: 4 columns leave "Alex".
  text->width = 4;
  EXPECT_EQ(FormatSlotValue(*text), "Alex");
}

// The slot text as printf makes it, formatted twice: the length, then the
// digits. Values are random doubles of every size, halves and other exact
// ties at every precision, zeros of both signs, the limits, NaN and the
// infinities.
TEST_F(MergeTest, NumbersShowAsPrintfFormatsThem) {
  prompts::PromptRecord* field = Field("A1", prompts::kNumber);
  std::mt19937_64 random(55);
  const double special[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.5,
                            2.5,
                            0.125,
                            -0.125,
                            0.375,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1e23,
                            DBL_MAX,
                            -DBL_MAX,
                            DBL_MIN,
                            4.9e-324,
                            -1e-300,
                            0.005,
                            1.005,
                            2.675,
                            1234.5,
                            -3.14159,
                            1e308,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 100000; ++i) {
    double value = 0.0;
    // The 29 special values take the first 1160 rounds, 40 each: i from 0 to 39 gives 0.0, 40 to
    // 79 gives -0.0. So each one meets many pairs of decimals and width.
    if (i < static_cast<int>(std::size(special)) * 40) {
      value = special[i / 40];
    } else if (i % 3 == 0) {
      // Random bits also reach subnormals, NaNs and infinities. They are copied because reading an
      // integer through a double pointer is undefined behaviour.
      const uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } else if (i % 3 == 1) {
      // Eighths from -125000 to 125000 are exact in binary, so many lie halfway between two
      // printed values: 0.125 at two decimals is a tie between 0.12 and 0.13.
      value = static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 8.0;
    } else {
      value =
          std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 80) - 60);
    }
    // A fifth of the rounds use the whole range of the one-byte decimals field, 0 to 255, another
    // fifth 0 to 23, and the rest 0 to 6.
    const int decimals = i % 5 == 0   ? static_cast<int>(random() % 256)
                         : i % 5 == 1 ? static_cast<int>(random() % 24)
                                      : static_cast<int>(i % 7);
    const int width = static_cast<int>(random() % 40);
    field->numberValue = value;
    field->decimals = static_cast<uint8_t>(decimals);
    // The count includes the padding, so it goes above the width exactly when the number does not
    // fit: 12.25 with two decimals needs 5 characters, and at width 4 the expected text stays
    // "****".
    const int length = std::snprintf(nullptr, 0, "%-*.*f", width, decimals, value);
    std::string want(static_cast<size_t>(width), '*');
    if (length <= width) {
      // One byte more than the length, for the zero that snprintf writes at the end; the resize
      // below drops it again.
      want.assign(static_cast<size_t>(length) + 1, '\0');
      std::snprintf(want.data(), want.size(), "%-*.*f", width, decimals, value);
      want.resize(static_cast<size_t>(length));
    }
    ASSERT_EQ(FormatSlotValue(*field, width), want)
        << std::hexfloat << value << " with " << decimals << " decimals in " << width;
  }
}

// The merge as it was first written, slot by slot in place with the slot
// name read from a copy, against random lines of slots and names of every
// shape: the same output and the same position after each line.
void MergeInPlace(std::string& line, FieldPosition& position, bool toPrinter, bool responsesOnly) {
  size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] != '^') {
      if (responsesOnly) line[at] = ' ';
      ++at;
    }
    if (at >= line.size()) return;
    // The width counts both carets: "^A1^" is 4 wide with "A1" inside. A slot that is not closed
    // runs to the end of the line, so a final "^C3" is 3 wide.
    const size_t close = line.find('^', at + 1);
    const size_t insideEnd = close == std::string::npos ? line.size() : close;
    const size_t width = (close == std::string::npos ? line.size() : close + 1) - at;
    // This view points into the line itself, so it must be read before the replace below changes
    // those characters.
    const std::string_view inside(line.data() + at + 1, insideEnd - at - 1);
    const prompts::PromptRecord* field = nullptr;
    // Text that starts with a letter has to name a field. If the name is not valid, the position
    // stays and the slot turns blank; it does not fall back to the next field.
    if (!inside.empty() && platform::IsLetter(inside[0])) {
      const forms::SlotName name = forms::ReadSlotName(inside);
      if (name.valid) {
        position = name.position;
        field = forms::FieldAt(position);
      }
    } else {
      // The result is not needed: when no defined field follows, the position stays and the same
      // field shows again.
      forms::NextDefinedField(position);
      field = forms::FieldAt(position);
    }
    std::string output;
    if (field != nullptr && toPrinter && field->printerPrefix) output += field->printerPrefix;
    output += field != nullptr ? FormatSlotValue(*field, static_cast<int>(width))
                               : std::string(width, ' ');
    if (field != nullptr && toPrinter && field->printerSuffix) output += field->printerSuffix;
    line.replace(at, width, output);
    // Stepping over the whole output keeps a caret inside a value or a printer string from opening
    // a slot.
    at += output.size();
  }
}

TEST_F(MergeTest, LinesMergeAsSlotBySlotInPlace) {
  Field("A1", prompts::kText, "Smith^x");
  Field("A2", prompts::kNumber, "", -0.5, 0);
  Field("B1", prompts::kFormula, "", 1234.5);
  // This prefix looks like a slot for B1 but must reach the output as it is, like the caret in
  // A1's text.
  Field("C3", prompts::kNumber, "", 1e30, 2)->printerPrefix = prompts::OwnText("^B1^");
  Field("Z200", prompts::kText, "last")->printerSuffix = prompts::OwnText(
      "\x1b"
      "F");
  // A lone caret shifts the pairing of the carets after it, so plain text can become a slot and a
  // slot's name plain text.
  static const char* kPieces[] = {"^",        "^^",      "^A1^",   "^a2 ^", "^B1      ^", "^C3^",
                                  "^Z200  ^", "^A0^",    "^A201^", "^AB1^", "^A^",        "^1^",
                                  "^ A1^",    "^A01x^",  "^C3",    "text ", "  ",         "\0",
                                  "x^y",      "^Z2000^", "^c003^"};
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int pieces = static_cast<int>(random() % 8);
    for (int k = 0; k < pieces; ++k) line += kPieces[random() % std::size(kPieces)];
    // The zero byte is built as a string of length 1, because appending a char pointer stops at
    // the first zero.
    if (random() % 4 == 0) line += std::string(1, '\0') + "^A1^";
    const bool toPrinter = random() % 2 == 0;
    const bool responsesOnly = random() % 3 == 0;
    FieldPosition before;
    before.letter = static_cast<int>(random() % 3);
    before.number = static_cast<int>(random() % 4) - 1;
    FieldPosition wantPosition = before;
    std::string want = line;
    MergeInPlace(want, wantPosition, toPrinter, responsesOnly);
    FieldPosition gotPosition = before;
    std::string got;
    forms::AppendMergedLine(line, gotPosition, toPrinter, responsesOnly, got);
    ASSERT_EQ(got, want) << "line \"" << line << "\"";
    // Numbers in the field table stay below 200, so this sum differs for each position and one
    // comparison covers letter and number.
    ASSERT_EQ(gotPosition.letter * 1000 + gotPosition.number,
              wantPosition.letter * 1000 + wantPosition.number)
        << line;
  }
}

TEST_F(MergeTest, LongNumberKeepsTheRestOfTheLineInPlace) {
  Field("A1", prompts::kNumber, "", 1234567.0, 0);
  EXPECT_EQ(Merge("[^A1^] tail", false, false), "[****] tail");
}

TEST_F(MergeTest, EverySlotKeepsItsOwnWidth) {
  prompts::PromptRecord* name = Field("A1", prompts::kText, "Smith");
  name->width = 10;  // as loaded: the last slot's width
  // The merge goes by the slots' own widths, 4 and then 10, so the field's width of 10 does not
  // widen the first one.
  EXPECT_EQ(Merge("|^A1^|^A1      ^|", false, false), "|Smit|Smith     |");
}

TEST_F(MergeTest, PrinterStringsOnlyOnTheWayToThePrinter) {
  prompts::PromptRecord* name = Field("A1", prompts::kText, "Smith");
  Field("A2", prompts::kText, "Jones");
  Emphasised(name);
  const std::string line = "To ^A1   ^ and ^A2   ^.";
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and E and F are hex digits. The value still fills its 7 columns; the printer strings come on
  // top of them.
  EXPECT_EQ(Merge(line, true, false),
            "To \x1b"
            "ESmith  \x1b"
            "F and Jones  .");
  EXPECT_EQ(Merge(line, false, false), "To Smith   and Jones  .");
  EXPECT_EQ(Merge(line, true, true),
            "   \x1b"
            "ESmith  \x1b"
            "F     Jones   ");
}

TEST_F(MergeTest, PositionCarriesAcrossLinesUntilReset) {
  Field("A1", prompts::kText, "1");
  Field("A2", prompts::kText, "2");
  Field("C3", prompts::kText, "3");
  FieldPosition position;
  std::string first = "^A1^ ^^";
  std::string second = "^^ ^^";
  // The named slot sets the position to A1, so the empty slot after it takes A2. The second line
  // goes on to C3, and its last slot repeats C3 because nothing follows.
  MergeFormLine(first, position, false, false);
  MergeFormLine(second, position, false, false);
  EXPECT_EQ(first, "1    2 ");
  EXPECT_EQ(second, "3  3 ");
  EXPECT_TRUE(forms::NextDefinedField(position) == false);
  EXPECT_EQ(position.letter, 2);
  EXPECT_EQ(position.number, 2);
}

TEST_F(MergeTest, NextDefinedFieldWalksTheTableInOrder) {
  // These cells are the edges of the walk: from A200 to B1 it crosses to the next letter, then it
  // skips empty letters up to Z200, the last cell. Positions count from zero, so 25199 below is
  // letter 25, number 199.
  Field("A200", prompts::kText);
  Field("B1", prompts::kText);
  Field("Z200", prompts::kText);
  FieldPosition position;
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 199);
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 1000);
  ASSERT_TRUE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 25199);
  EXPECT_FALSE(forms::NextDefinedField(position));
  EXPECT_EQ(position.letter * 1000 + position.number, 25199);
}

}  // namespace
}  // namespace formstest
