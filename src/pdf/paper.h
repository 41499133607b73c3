// Sheet sizes by name, from libpaper: the system's default (PAPERSIZE, then
// /etc/papersize) or one the user names (a4, letter, legal ...).
#pragma once

#include <string>

namespace pdf {

struct Paper {
  std::string name;
  double width = 0;  // points
  double height = 0;
};

// The paper called `name`, or the system's default when it is empty. False,
// with a reason, for a name libpaper does not know.
[[nodiscard]] bool FindPaper(const std::string& name, Paper& paper, std::string& error);

}  // namespace pdf
