// Field names in text, and fitting a text to a width.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "prompts/field_name.h"
#include "support/cases.h"

namespace {

struct NameCase {
  const char* text;
  int letter;        // expected letterIndex
  int number;        // expected numberIndex
  const char* rest;  // the text from the position returned
};

TEST(ScanFieldName, FindsTheNameAndSkipsToWhatFollows) {
  const NameCase cases[] = {
      {"  a12 Age", 0, 11, "Age"},
      {"#B3", 1, 2, ""},
      {"A1=Y Spouse", 0, 0, "Y Spouse"},
      {"z200 last", 25, 199, "last"},
      {"A007 x", 0, 6, "x"},
      {"12 34 C5, D6", 2, 4, "D6"},
      {"A1 5 B", 0, 0, "5 B"},
      {"A000000000000000000000001 x", 0, 0, "x"},
  };
  test::ForEachCase(cases, &NameCase::text, [&](const NameCase& c) {
    int letter = 99;
    int number = 99;
    const char* rest = prompts::ScanFieldName(c.text, letter, number);
    EXPECT_EQ(letter, c.letter) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  });
}

TEST(ScanFieldName, NotFoundLeavesTheTextAndNoNumber) {
  const NameCase cases[] = {
      {"A 1", 0, -1, nullptr},  // a letter not followed by a digit keeps its index
      {"Total", -1, -1, nullptr},
      {"AB1", -1, -1, nullptr},
      {"A0", -1, -1, nullptr},
      {"A201", -1, -1, nullptr},
      {"A99999999999999999999", -1, -1, nullptr},
      {"", -1, -1, nullptr},
      {"123 !?", -1, -1, nullptr},
      {"\xC9\xCD A", 0, -1, nullptr},  // PC characters above 127 are no letters
  };
  test::ForEachCase(cases, &NameCase::text, [&](const NameCase& c) {
    int letter = 99;
    int number = 99;
    const char* rest = prompts::ScanFieldName(c.text, letter, number);
    EXPECT_EQ(rest, c.text) << c.text;
    EXPECT_EQ(number, -1) << c.text;
    EXPECT_EQ(letter, c.letter) << c.text;
  });
}

}  // namespace
