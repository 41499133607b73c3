// Fault sweeps: a command run again and again with one file operation made
// to fail each time, the first, then the second, the third ... of each kind
// (open, create, write, close, rename, unlink, lock), until a run no longer
// reaches the fault. After every run the test looks at what the failure
// left: every file as before or as after, nothing half written, no
// temporary behind, and a message that is not success.
//
//   const test::SweepReport report = test::SweepFileFaults(
//       [&] { Restore(); saved = Save(); },
//       [&](const test::FaultPoint& at) {
//         EXPECT_EQ(saved, !at.hit) << ...;
//         ExpectBeforeOrAfter();
//       });
//   EXPECT_TRUE(report.Reached(platform::FileOp::Rename));
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace test {

// Where one run of a sweep fails: the operation of kind `op` that comes
// after `skip` others of that kind. `hit` says whether the run reached it.
struct FaultPoint {
  platform::FileOp op = platform::FileOp::Open;
  int skip = 0;
  bool hit = false;
  // "the 3rd Write", for the messages of a failed check.
  std::string Describe() const;
};

struct SweepReport {
  std::vector<FaultPoint> hits;  // every run whose fault was reached
  bool Reached(platform::FileOp op) const;
};

// Runs `command` under each fault point in turn, each kind of operation
// from its first operation on, and after each run calls `check` with the
// point (inside a trace that names it). A kind is done after the first run
// that leaves its fault unused; a run that is still reaching its fault
// after `most` operations of a kind fails the test. Faults fail with
// `error` and, given `name`, only on files of that name.
SweepReport SweepFileFaults(const std::function<void()>& command,
                            const std::function<void(const FaultPoint&)>& check,
                            int error = 28 /* ENOSPC */, const std::string& name = "",
                            int most = 200);

// The files of `dir` with their bytes, to compare before and after: lock
// files (*.lock, made empty by the first command and kept) left out, and
// the bytes of the file named `index` as its records of `recordSize` bytes
// in sorted order, for the order of an index's records means nothing.
std::map<std::string, std::string> FilesIn(const std::string& dir, const std::string& index = "",
                                           size_t recordSize = 0);

}  // namespace test
