// The small prompt and form files the fuzz targets of the batch import and
// of the browser front-end start on: a field of every kind, a formula, and a
// scratch directory of their own to hold them.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline constexpr const char* kEveryKindPrompts =
    "Fuzz\n"
    "A1 Name\n\"Axxxxxxxxx\"\nm\n"
    "A2 Code\n\"X99-aa\"\nm\n"
    "A3 A1 Born\nD\nm\n"
    "A4 SSN\nS\nm\n"
    "A5 Phone\nP\nm\n"
    "A6 ZIP\nZ\nm\n"
    "B1 Amount\n2\nm\n"
    "B2 Count\n0\nm\n"
    "B3 Notes\n\"x\"\nm\n"
    "C1 Total\n=B1*B2\n\n";
inline constexpr const char* kEveryKindForm =
    "Form\n^A1       ^ ^A2   ^ ^A3    ^ ^B1     ^ ^B2 ^ ^C1     ^\n";

// Makes a directory under /tmp named from `prefix`, goes into it and writes
// F.pro and F.frm there. False when the directory cannot be made.
inline bool EnterEveryKindDirectory(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  std::filesystem::current_path(pattern);
  std::ofstream("F.pro") << kEveryKindPrompts;
  std::ofstream("F.frm") << kEveryKindForm;
  return true;
}

}  // namespace fuzz
