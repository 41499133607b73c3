// Tables of cases: one check run on every row of a table, a failure inside
// it naming the row by its number and by its input as GoogleTest prints it.
//
//   const Case cases[] = {{"<F1>", kKeyF1}, {"<Up>", kKeyUp}};
//   test::ForEachCase(cases, &Case::keys, [](const Case& c) {
//     EXPECT_EQ(Codes(c.keys), c.code);
//   });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test {

// `input` picks what names a row: a member pointer, or any function of it.
template <typename Cases, typename Input, typename Check>
void ForEachCase(const Cases& cases, Input input, Check check) {
  size_t row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(row++) + ": " +
                 ::testing::PrintToString(std::invoke(input, c)));
    check(c);
  }
}

}  // namespace test
