// What the small demo programs share: their options (--headless, --mono,
// --keys NOTATION) and starting the PC with the keys to play.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"

namespace demo {

struct DemoOptions {
  platform::PlatformOptions platform;
  std::string keys;  // played first; a headless run without --keys gets the smoke script
  bool ok = true;    // false on an unknown argument
};

inline DemoOptions ParseDemoOptions(int argc, char** argv, const char* smokeKeys) {
  DemoOptions d;
  d.platform.backend = platform::Backend::Terminal;
  bool keysGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      d.platform.backend = platform::Backend::Headless;
    } else if (std::strcmp(argv[i], "--mono") == 0) {
      d.platform.mono = true;
    } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
      d.keys = argv[++i];
      keysGiven = true;
    } else {
      d.ok = false;
    }
  }
  if (d.platform.backend == platform::Backend::Headless && !keysGiven) d.keys = smokeKeys;
  return d;
}

// Starts the PC and queues the keys; false (with the reason on standard
// error, the PC stopped again) when either fails.
inline bool StartDemo(const char* program, const DemoOptions& d) {
  std::string error;
  if (!platform::StartPlatform(d.platform, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  if (!d.keys.empty()) {
    std::vector<platform::ScriptItem> items;
    if (!platform::ParseKeyScript(d.keys, items, error)) {
      platform::StopPlatform();
      std::fprintf(stderr, "%s: --keys: %s\n", program, error.c_str());
      return false;
    }
    platform::SetKeyScript(std::move(items));
  }
  return true;
}

}  // namespace demo
