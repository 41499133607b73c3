// Fuzzes the prompt file loader: the input is written to a file and loaded;
// a file that loads is recalculated and every prompt's condition checked,
// then everything is released. Nothing here may write to standard output or
// end the program: a formula too deep for the parser is a failed load that
// says so, and the program's exit (which would throw here) is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pc.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "prompts/recalculate.h"
#include "session/prompt_active.h"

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
  platform::SetExitThrows(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(gPath.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  prompts::ResetPromptState();
  try {
    const platform::Status loaded = prompts::LoadPromptFile(gPath.c_str());
    const std::string& message = loaded.message();
    if (loaded.ok()) {
      if (!message.empty()) __builtin_trap();
      prompts::Recalculate();
      for (int i = 0; i < prompts::gPrompts.promptsOnScreen; ++i) {
        session::IsPromptActive(prompts::gPrompts.promptOrder[i]);
      }
    } else {
      // A failed load leaves nothing built, and a message.
      if (message.empty() || message.size() > 132) __builtin_trap();
      if (prompts::gPrompts.promptsOnScreen != 0 || !prompts::gPrompts.records.empty()) {
        __builtin_trap();
      }
    }
    if (!platform::StdoutBytes().empty()) __builtin_trap();
  } catch (const platform::ExitRequest&) {
    __builtin_trap();
  }
  prompts::ReleasePrompts();
  return 0;
}
