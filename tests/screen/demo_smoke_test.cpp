// Runs the screen demo on the headless PC and reads the screen it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <string>

namespace {

// Each run goes through a shell, and the test judges it by its exit status and by words found in
// the captured output. The initial -1 stays when the program cannot be executed or the pipe cannot
// be opened, and a child ended by a signal also gives -1, so none of these can pass for an
// expected status.
struct DemoRun {
  int status = -1;
  std::string output;
};

DemoRun RunDemo(const std::string& args) {
  DemoRun run;
  std::string binary = std::string(VORN_BINARY_DIR) + "/screen_demo";
  if (access(binary.c_str(), X_OK) != 0) return run;
  std::string command = "'" + binary + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ScreenDemo, HeadlessRunDrawsTheWindowsAndEndsCleanly) {
  if (access((std::string(VORN_BINARY_DIR) + "/screen_demo").c_str(), X_OK) != 0) {
    GTEST_SKIP() << "screen_demo is not built";
  }
  DemoRun run = RunDemo("--headless");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Screen Demo"), std::string::npos);
  EXPECT_NE(run.output.find("Hello!"), std::string::npos);
  EXPECT_NE(run.output.find("Notes"), std::string::npos);

  // The single quotes keep the shell from taking < and > as redirections, so the key name reaches
  // the demo intact.
  DemoRun esc = RunDemo("--headless --mono --keys '<Esc>'");
  EXPECT_EQ(esc.status, 0) << esc.output;
  EXPECT_NE(esc.output.find("Colours"), std::string::npos);
  EXPECT_EQ(esc.output.find("Hello!"), std::string::npos);

  DemoRun bad = RunDemo("--bogus");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("usage: screen_demo"), std::string::npos);
}

}  // namespace
