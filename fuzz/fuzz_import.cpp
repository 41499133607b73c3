// Fuzzes the CSV import: the input is a CSV file imported into the answer
// sets of a small prompt file with a field of every kind. Whatever the
// input, a failed import leaves no response file and no index behind, and
// a good one leaves an index whose every entry has its response file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_commands.h"
#include "batch/import_command.h"
#include "every_kind.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/file_names.h"
#include "session/start_up.h"

namespace {

namespace fs = std::filesystem;

bool Ready() {
  static bool ready = false;
  if (ready) return true;
  if (!fuzz::EnterEveryKindDirectory("fuzz-import")) return false;
  // Every bad row is reported; the fuzzer's own report stays on stderr.
  batch::SetBatchMessages(std::fopen("/dev/null", "w"));
  platform::PlatformOptions options;
  std::string error;
  if (!platform::StartPlatform(options, error)) return false;
  session::DeriveFileNames("F", nullptr);
  session::CommandLine line;
  std::string message;
  if (!session::StartSession(line, message)) return false;
  ready = true;
  return true;
}

bool Written(const fs::path& p) {
  return p.filename() != "F.pro" && p.filename() != "F.frm" && p.filename() != "in.csv";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Ready()) return 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    if (Written(entry.path())) fs::remove(entry.path());
  }
  std::ofstream("in.csv", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  session::CommandLine line;
  line.importFile = "in.csv";
  line.skipBad = size > 0 && (data[0] & 1) != 0;
  line.replace = size > 0 && (data[0] & 2) != 0;
  const int status = batch::RunImportCommand(line);

  if (status == batch::kBatchFailed) {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (Written(entry.path())) __builtin_trap();  // a failed import wrote something
    }
  } else if (fs::exists("F.ndx")) {
    responses::LoadIndex("F.ndx", nullptr, responses::IndexLoad::AsStored);
    for (const responses::IndexEntry& e : responses::gIndex.entries) {
      if (!responses::FileExists(e.fileName)) __builtin_trap();  // an entry without its file
    }
    responses::ReleaseIndex();
  } else if (status != batch::kBatchDone && status != batch::kBatchPartly) {
    __builtin_trap();
  }
  return 0;
}
