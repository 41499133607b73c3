// Fuzz target for the key notation read by --keys: any bytes must parse or
// be refused with a position, and every key parsed must have a notation that
// parses back to the same key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::ScriptItem> items;
  std::string error;
  if (!platform::ParseKeyScript(text, items, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const platform::ScriptItem& item : items) {
    if (item.kind != platform::ScriptItem::Key) continue;
    std::string notation = platform::KeyNotation(item.keyCode);
    std::vector<platform::ScriptItem> again;
    std::string againError;
    if (!platform::ParseKeyScript(notation, again, againError) || again.size() != 1 ||
        again[0].keyCode != item.keyCode) {
      std::abort();
    }
  }
  return 0;
}
