// The export holds one set at a time: the most heap blocks alive at once
// while it runs is the same for a thousand sets as for ten thousand. This
// program counts the blocks of every operator new it makes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "batch/batch_commands.h"
#include "batch/export_command.h"
#include "session/command_line.h"
#include "session/file_names.h"
#include "session/session_reset.h"
#include "session/start_up.h"
#include "support/files.h"
#include "support/headless.h"

// A sanitizer build keeps the allocator to itself: there the operators are
// the sanitizer's and the count is not taken.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_COUNTS_BLOCKS 0
#else
#define VORN_COUNTS_BLOCKS 1
#endif

namespace {

std::atomic<long> gLive{0};
std::atomic<long> gPeak{0};

#if VORN_COUNTS_BLOCKS
void* Allocate(size_t size) {
  void* block = std::malloc(size > 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  const long live = ++gLive;
  long peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void Free(void* block) {
  if (block == nullptr) return;
  --gLive;
  std::free(block);
}
#endif

}  // namespace

#if VORN_COUNTS_BLOCKS
void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Free(block);
}
void operator delete[](void* block) noexcept {
  Free(block);
}
void operator delete(void* block, size_t) noexcept {
  Free(block);
}
void operator delete[](void* block, size_t) noexcept {
  Free(block);
}
#endif

namespace {

namespace fs = std::filesystem;

// `sets` copies of the tax example's SMITH.RSP, R00001.RSP ..., and the
// index listing them.
void MakeSets(int sets) {
  const std::string answers = test::ReadFile("SMITH.RSP");
  std::string index;
  for (int i = 1; i <= sets; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "R%05d.RSP", i);
    std::ofstream(name, std::ios::binary) << answers;
    std::string record(77, '\0');
    record.replace(0, std::strlen(name), name);
    record.replace(21, 8, "01/04/27");
    record.replace(30, 5, "10:00");
    record.replace(36, 40, std::string("Set ") + name + std::string(36 - std::strlen(name), ' '));
    index += record;
  }
  std::ofstream("TAX.ndx", std::ios::binary) << index;
}

long PeakBlocksOfExport(int sets, const char* format) {
  test::ScratchDir scratch;
  EXPECT_TRUE(scratch.Make("vorn_transfer_memory"));
  EXPECT_TRUE(scratch.Enter());
  for (const char* name : {"TAX.PRO", "TAX.FRM", "TAX.CTL", "SMITH.RSP"})
    fs::copy_file(fs::path(VORN_SOURCE_DIR) / "examples/tax" / name, name);
  MakeSets(sets);
  test::StartHeadless();
  session::ResetSessionSubsystems();
  session::DeriveFileNames("TAX", nullptr);
  session::CommandLine line;
  line.promptFile = "TAX";
  line.exportFile = "out.txt";
  line.format = format;
  std::string message;
  EXPECT_TRUE(session::StartSession(line, message)) << message;
  gPeak = gLive.load();
  const long before = gLive.load();
  EXPECT_EQ(batch::RunExportCommand(line), batch::kBatchDone);
  const long peak = gPeak.load() - before;
  EXPECT_GT(fs::file_size("out.txt"), static_cast<uintmax_t>(sets) * 150);
  session::ResetSessionSubsystems();
  return peak;
}

TEST(ExportMemory, TheSameBlocksForAThousandSetsAsForTenThousand) {
  if (!VORN_COUNTS_BLOCKS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    PeakBlocksOfExport(10, format);  // what the first run sets up once
    const long thousand = PeakBlocksOfExport(1000, format);
    const long tenThousand = PeakBlocksOfExport(10000, format);
    EXPECT_EQ(thousand, tenThousand);
    EXPECT_GT(thousand, 0);
  }
}

}  // namespace
