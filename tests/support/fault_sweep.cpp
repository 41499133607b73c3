// Runs the fault sweeps of fault_sweep.h.
#include "support/fault_sweep.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/files.h"

namespace test {

namespace {

// Runs a command over and over with one injected file fault per run and hands each outcome to a
// check. The sweep takes the operation kinds one by one and moves the fault one operation further
// each time, until a run ends with the fault unused. The armed fault is state kept by the
// platform, so it is cleared around every run. Directory snapshots, taken separately, let a check
// compare the files before and after.
const char* OpName(platform::FileOp op) {
  switch (op) {
    case platform::FileOp::Open:
      return "Open";
    case platform::FileOp::Create:
      return "Create";
    case platform::FileOp::Write:
      return "Write";
    case platform::FileOp::Close:
      return "Close";
    case platform::FileOp::Rename:
      return "Rename";
    case platform::FileOp::Unlink:
      return "Unlink";
    case platform::FileOp::Lock:
      return "Lock";
  }
  return "?";
}

// The last two digits are looked at first, since 11 to 13 take "th" whatever their last digit: 112
// gives "112th", but 122 gives "122nd".
std::string Ordinal(int n) {
  const int tens = n % 100, units = n % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : units == 1               ? "st"
                       : units == 2               ? "nd"
                       : units == 3               ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

// The sweep covers just the kinds listed here, so a new FileOp has to be added to this table as
// well as to OpName.
constexpr platform::FileOp kEveryOp[] = {
    platform::FileOp::Open,  platform::FileOp::Create, platform::FileOp::Write,
    platform::FileOp::Close, platform::FileOp::Rename, platform::FileOp::Unlink,
    platform::FileOp::Lock,
};

}  // namespace

std::string FaultPoint::Describe() const {
  return "the " + Ordinal(skip + 1) + " " + OpName(op) + (hit ? " failing" : " (not reached)");
}

bool SweepReport::Reached(platform::FileOp op) const {
  for (const FaultPoint& p : hits)
    if (p.op == op) return true;
  return false;
}

SweepReport SweepFileFaults(const std::function<void()>& command,
                            const std::function<void(const FaultPoint&)>& check, int error,
                            const std::string& name, int most) {
  SweepReport report;
  for (const platform::FileOp op : kEveryOp) {
    for (int skip = 0;; ++skip) {
      if (skip >= most) {
        ADD_FAILURE() << OpName(op) << " still reached after " << most << " operations";
        break;
      }
      FaultPoint point{op, skip, false};
      platform::ClearFileFaults();
      platform::InjectFileFault(op, error, name, skip);
      command();
      // A fault that is no longer pending was used up by the command. This has to be asked before
      // the clearing below, which drops an unused fault.
      point.hit = !platform::FileFaultPending();
      // Cleared before the check runs, so that the check's own file operations cannot run into a
      // leftover fault.
      platform::ClearFileFaults();
      {
        SCOPED_TRACE(point.Describe());
        check(point);
      }
      // The run that misses its fault has been checked too, as the undisturbed case, but is not a
      // hit. A command with three writes gives hits for skip 0, 1 and 2 and ends the kind at skip
      // 3.
      if (!point.hit) break;
      report.hits.push_back(point);
    }
  }
  return report;
}

std::map<std::string, std::string> FilesIn(const std::string& dir, const std::string& index,
                                           size_t recordSize) {
  std::map<std::string, std::string> files;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) {
    ADD_FAILURE() << "cannot read " << dir;
    return files;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name.ends_with(".lock")) continue;
    std::string bytes = ReadFile((dir.empty() ? "" : dir + "/") + name);
    if (name == index && recordSize > 0) {
      std::vector<std::string> records;
      // A length that is no multiple of recordSize leaves a shorter last piece, which is kept, so
      // stray bytes still show up in the comparison.
      for (size_t at = 0; at < bytes.size(); at += recordSize)
        records.push_back(bytes.substr(at, recordSize));
      std::sort(records.begin(), records.end());
      bytes.clear();
      for (const std::string& r : records) bytes += r;
    }
    files[name] = std::move(bytes);
  }
  ::closedir(d);
  return files;
}

}  // namespace test
