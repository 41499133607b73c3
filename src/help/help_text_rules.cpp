// The help text's rules and the index made from it (see help_text_rules.h).
#include "help/help_text_rules.h"

#include <cctype>
#include <set>

namespace help {
namespace {

constexpr size_t kMaxName = 39;     // the index reader keeps 39 characters and the NUL
constexpr size_t kMaxTopics = 299;  // the in-memory index has 300 entries with the header
// The viewer reads the text in pieces of 79 characters with the line feed;
// a longer line would have a word cut in two and a line ended early.
constexpr size_t kMaxLine = 78;

}  // namespace

void CollectHelpTopics(const std::string& text, std::vector<HelpTopic>& topics,
                       std::vector<HelpTextProblem>& problems) {
  std::set<std::string> seen;
  bool inMessage = false;
  size_t pos = 0;
  int line = 1;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (!inMessage) {
      if (text[pos] == '#') {
        std::string name = text.substr(pos + 1, end - pos - 1);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name.empty()) {
          problems.push_back({line, "empty topic name"});
        } else if (name.size() > kMaxName) {
          problems.push_back({line, "topic name over 39 characters"});
        } else if (!seen.insert(name).second) {
          problems.push_back({line, "topic \"" + name + "\" given twice"});
        } else {
          topics.push_back({name, static_cast<long>(end + 1)});
        }
        inMessage = true;
      }
    } else {
      size_t length = end - pos;
      if (length > 0 && text[end - 1] == '\r') --length;
      if (length > kMaxLine) {
        problems.push_back({line, "over 78 characters, so the viewer would split it"});
      }
      for (size_t i = pos; i < end; ++i) {
        if (text[i] == '\\') {
          ++i;  // the escaped character is part of a word
        } else if (text[i] == '@') {
          inMessage = false;
          break;
        }
      }
    }
    pos = end + 1;
    ++line;
  }
  if (inMessage) problems.push_back({0, "the last message has no closing at sign"});
  if (topics.size() > kMaxTopics) problems.push_back({0, "more than 299 topics"});
}

std::string HelpIndexBytes(const std::vector<HelpTopic>& topics) {
  std::string index;
  auto record = [&index](const std::string& name, long number) {
    index += name;
    index += '\0';
    index += ' ';
    index += std::to_string(number);
    index += "\r\n";
  };
  record("VRNHELP", static_cast<long>(topics.size()));
  for (const HelpTopic& t : topics) record(t.name, t.offset);
  return index;
}

}  // namespace help
