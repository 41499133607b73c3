// Fuzzes the response index loader. The input is an index file; whatever it
// holds, loading must not crash, every field of every entry kept must end
// within its room, and an index written back and loaded again must give the
// same entries byte for byte.
//
// The records name response files relative to the working directory; a
// few (fzA, fzB, fzSMITH) are created there at start so that records can be
// kept and not only passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "responses/response_index.h"

namespace {

constexpr const char* kIndex = "fuzz-index.ndx";
constexpr const char* kRewritten = "fuzz-index-2.ndx";

void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"fzA", "fzB", "fzSMITH"}) {
    const uint8_t line[] = "T\r\n";
    WriteBytes(name, line, 3);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using responses::gIndex;
  WriteBytes(kIndex, data, size);
  std::string message;
  int count = responses::LoadIndex(kIndex, &message);
  Check(count == static_cast<int>(gIndex.entries.size()));
  for (const responses::IndexEntry& e : gIndex.entries) {
    Check(strnlen(e.fileName, sizeof e.fileName) < sizeof e.fileName);
    Check(strnlen(e.date, sizeof e.date) < sizeof e.date);
    Check(strnlen(e.time, sizeof e.time) < sizeof e.time);
    Check(strnlen(e.title, sizeof e.title) < sizeof e.title);
  }
  const std::vector<responses::IndexEntry> loaded = gIndex.entries;

  std::string error;
  Check(responses::WriteIndex(kRewritten, error) == 0);
  Check(responses::LoadIndex(kRewritten) == count);
  Check(loaded.size() == gIndex.entries.size() &&
        (loaded.empty() ||
         std::memcmp(loaded.data(), gIndex.entries.data(), loaded.size() * sizeof loaded[0]) == 0));

  // The pick list's and Save's look-ups on whatever was loaded.
  if (count > 0) {
    std::string prefix(gIndex.entries[0].fileName, 0, 2);
    Check(responses::FindByPrefix(prefix.c_str(), count - 1) >= 0);
    char title[responses::kIndexTitleRoom];
    responses::FindIndexTitle(title, gIndex.entries[count - 1].fileName);
    Check(std::strlen(title) == responses::kTitleWidth);
  }
  responses::AddIndexEntry("fzsmith", "added");
  responses::ReleaseIndex();
  return 0;
}
