// Fuzz target for the help files: the input is an index file and a help text
// (split at the first 0xFF byte). Reading the index, looking topics up and
// showing a message must never crash, hang or leak, whatever the bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "help/help_index.h"
#include "help/help_viewer.h"
#include "platform/pc.h"
#include "screen/window_table.h"

namespace {

std::string WriteTemp(const char* suffix, const uint8_t* data, size_t size) {
  std::string path = "/tmp/vorn_fuzz_help_" + std::to_string(::getpid()) + suffix;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  std::string index = WriteTemp(".ndx", data, split);
  size_t rest = split < size ? split + 1 : size;
  std::string text = WriteTemp(".hlp", data + rest, size - rest);

  std::string error;
  platform::PlatformOptions options;
  // The headless PC opens no terminal and no file here: it always starts.
  if (!platform::StartPlatform(options, error)) __builtin_trap();
  platform::SetExitThrows(true);
  std::vector<platform::ScriptItem> keys(40, platform::ScriptItem{platform::ScriptItem::Key, 13});
  keys.push_back(platform::ScriptItem{platform::ScriptItem::Key, 27});
  platform::SetKeyScript(keys);
  screen::ResetScreenState();
  screen::InitScreen(0);
  help::ResetHelpState();

  help::OpenHelpFiles(text, index);
  char topics[][40] = {"general help", "menu help", "a", ""};
  for (char* topic : topics) {
    if (help::FindHelpTopic(topic)) {
      screen::WindowId w = screen::OpenSimpleWindow(3, 0, 21, 79, "HELP SCREEN");
      try {
        help::ShowHelpText(w);
      } catch (const platform::ExitRequest&) {
      }
      screen::CloseWindow(w);
      break;
    }
  }
  help::CloseHelpFiles();
  help::ResetHelpState();
  screen::ResetScreenState();
  platform::StopPlatform();
  std::remove(index.c_str());
  std::remove(text.c_str());
  return 0;
}
