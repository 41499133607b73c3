// Builds the help index VRNHELP.NDX from the help text VRNHELP.HLP, by the
// rules of src/help/help_text_rules.h; a text that breaks one is refused
// with every problem named.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_text_rules.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: build_help_index VRNHELP.HLP VRNHELP.NDX\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "build_help_index: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::vector<help::HelpTopic> topics;
  std::vector<help::HelpTextProblem> problems;
  help::CollectHelpTopics(buffer.str(), topics, problems);
  for (const help::HelpTextProblem& p : problems) {
    std::cerr << "build_help_index: ";
    if (p.line > 0) std::cerr << "line " << p.line << ": ";
    std::cerr << p.text << "\n";
  }
  if (!problems.empty()) return 1;

  const std::string index = help::HelpIndexBytes(topics);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(index.data(), static_cast<std::streamsize>(index.size()));
  if (!out) {
    std::cerr << "build_help_index: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
