// The error type: what a failure carries, and a Result that holds either a
// value or the failure, never both and never neither.
#include "platform/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using platform::Result;
using platform::Status;

TEST(Status, CarriesWhatWentWrong) {
  const Status fine;
  EXPECT_TRUE(fine.ok());
  EXPECT_EQ(fine.message(), "");

  const Status plain = Status::Error("Response file name required", 0);
  EXPECT_FALSE(plain.ok());
  EXPECT_FALSE(static_cast<bool>(plain));
  EXPECT_EQ(plain.message(), "Response file name required");
  EXPECT_EQ(plain.file(), "");
  EXPECT_EQ(plain.errnum(), 0);

  // A failure with no words is still a failure.
  EXPECT_FALSE(Status::Error("").ok());

  const Status atLine = Status::FileError("Invalid field name", "TAX.pro", 7, ENOENT);
  EXPECT_EQ(atLine.file(), "TAX.pro");
  EXPECT_EQ(atLine.line(), 7u);
  EXPECT_EQ(atLine.errnum(), ENOENT);
}

Result<std::vector<std::string>> Lines(bool fail) {
  if (fail) return Status::FileError("cannot read", "A.rsp", 0, EIO);
  return std::vector<std::string>{"one", "two"};
}

TEST(Result, HoldsTheValueOrTheFailure) {
  Result<std::vector<std::string>> good = Lines(false);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good->size(), 2u);
  EXPECT_EQ((*good)[1], "two");
  EXPECT_TRUE(good.status().ok());
  EXPECT_EQ(good.message(), "");
  const std::vector<std::string> taken = std::move(good).value();
  EXPECT_EQ(taken[0], "one");

  const Result<std::vector<std::string>> bad = Lines(true);
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.message(), "cannot read");
  EXPECT_EQ(bad.status().file(), "A.rsp");
  EXPECT_EQ(bad.status().errnum(), EIO);

  // Made from a Status that is ok, it holds a value made by default.
  const Result<int> zero = Status();
  ASSERT_TRUE(zero.ok());
  EXPECT_EQ(*zero, 0);
}

}  // namespace
