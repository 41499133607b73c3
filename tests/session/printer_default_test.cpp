// The printer destination used when --printer is not given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "session/printer_default.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Checks that the default destination is a pipe to lp when a directory of the given search path
// holds an executable lp, and a file name when none does, using two scratch directories whose lp
// files differ in mode.
TEST(PrinterDefault, LpOnThePathElseAFile) {
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("vorn_printer_default"));
  const fs::path dir = scratch.path();
  fs::create_directories(dir / "with");
  fs::create_directories(dir / "without");
  std::ofstream(dir / "with" / "lp") << "#!/bin/sh\n";
  ::chmod((dir / "with" / "lp").c_str(), 0755);
  std::ofstream(dir / "without" / "lp") << "not executable\n";

  const std::string with = (dir / "with").string();
  const std::string without = (dir / "without").string();
  // The directory whose lp cannot be run comes first, so the search has to pass over it and go on.
  EXPECT_EQ(session::DefaultPrinterDestination((without + ":" + with).c_str()), "|lp");
  EXPECT_EQ(session::DefaultPrinterDestination(without.c_str()), "vornforms.prn");
  EXPECT_EQ(session::DefaultPrinterDestination(""), "vornforms.prn");
  EXPECT_EQ(session::DefaultPrinterDestination(nullptr), "vornforms.prn");
}

}  // namespace
