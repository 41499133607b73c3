// Capabilities with parameters: formatted by the program itself when they
// are plain text and decimals, exactly as the terminfo interpreter would.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminfo.h"

// Last: its capability macros would clash with names above.
#include <term.h>

namespace {

TEST(Terminfo, ParametersAsTheInterpreterFormatsThem) {
  const char* caps[] = {
      "\e[%i%p1%d;%p2%dH",     // cup
      "\e[%i%p1%dG",           // hpa
      "\e[%p1%dC",             // cuf
      "\e[3%p1%dm",            // setaf, 8 colours
      "\e[%p2%d;%p1%dR",       // parameters in the other order
      "100%%%p1%d",            // a literal percent sign
      "%p1%c\e[%p2%{1}%-%db",  // rep: arithmetic, for the interpreter
      "\e[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",  // setaf, 256 colours
  };
  for (const char* cap : caps)
    for (int p1 : {0, 1, 7, 15, 42, 120, 255})
      for (int p2 : {0, 3, 79, 131}) {
        const char* expected = tiparm(cap, p1, p2);
        ASSERT_NE(expected, nullptr) << cap;
        EXPECT_EQ(platform::detail::Param(cap, p1, p2), expected)
            << cap + 1 << " " << p1 << " " << p2;
      }
  EXPECT_EQ(platform::detail::Param("", 1, 2), "");
}

}  // namespace
