// Fuzzes the prompt file loader: the input is written to a file and loaded;
// a file that loads is recalculated and every prompt's condition checked,
// then everything is released. A formula too deep for the parser ends the
// program in real use; here that exit comes back as an exception, and the
// captured output is cleared after it so that it does not pile up.
// Standard output goes to /dev/null so the overflow text does not flood the
// terminal (libFuzzer reports on standard error).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formula/formula.h"
#include "platform/pc.h"
#include "prompts/prompt_active.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"

namespace {

std::string gDir;
std::string gPath;

void RemoveScratch() {
  std::remove(gPath.c_str());
  rmdir(gDir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz-prompts-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  gDir = pattern;
  gPath = gDir + "/FUZZ.pro";
  std::atexit(RemoveScratch);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  platform::SetExitThrows(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(gPath.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  prompts::ResetPromptState();
  std::string message;
  try {
    if (prompts::LoadPromptFile(gPath.c_str(), message)) {
      if (!message.empty()) __builtin_trap();
      formula::Recalculate();
      for (int i = 0; i < prompts::gPrompts.promptsOnScreen; ++i) {
        prompts::IsPromptActive(prompts::gPrompts.promptOrder[i]);
      }
    } else {
      // A failed load leaves a message and nothing built.
      if (message.empty() || message.size() > 132) __builtin_trap();
      if (prompts::gPrompts.promptsOnScreen != 0 || !prompts::gPrompts.records.empty()) {
        __builtin_trap();
      }
    }
    if (!platform::StdoutBytes().empty()) __builtin_trap();
  } catch (const platform::ExitRequest& exit) {
    if (exit.status != 2 || platform::StdoutBytes() != "Parser stack overflow.") __builtin_trap();
    platform::ClearStdoutBytes();
  }
  prompts::ReleasePrompts();
  return 0;
}
