// Paper sizes through libpaper.
#include "pdf/paper.h"

#include <paper.h>

#include <cstdlib>

#include "pdf/pdf_libraries.h"

namespace pdf {

// Looks the size up between paperinit and paperdone, once the libraries are loaded; on failure
// `paper` keeps its old values and only `error` is set.
bool FindPaper(const std::string& name, Paper& paper, std::string& error) {
  if (platform::Status loaded = LoadPdfLibraries(); !loaded) {
    error = loaded.message();
    return false;
  }
  paperinit();
  std::string wanted = name;
  if (wanted.empty()) {
    // The environment, the configuration file, or libpaper's own default.
    char* system = systempapername();
    // Copied before the free below, which accepts null as well.
    if (system != nullptr) wanted = system;
    std::free(system);
    if (wanted.empty() && defaultpapername() != nullptr) wanted = defaultpapername();
  }
  const struct paper* info = wanted.empty() ? nullptr : paperinfo(wanted.c_str());
  bool ok = info != nullptr;
  if (ok) {
    // Taken while libpaper is still initialised: `info` points into its own table, which paperdone
    // may release.
    paper.name = papername(info);
    paper.width = paperpswidth(info);
    paper.height = paperpsheight(info);
  } else {
    error = "unknown paper size \"" + wanted + "\"";
  }
  paperdone();
  return ok;
}

}  // namespace pdf
