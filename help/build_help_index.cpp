// Builds the help index VRNHELP.NDX from the help text VRNHELP.HLP.
//
// In the text, a line "#topic name" outside any message names the message
// that starts on the next line; the message runs to its unescaped at sign.
// The index holds a header record (its number is the count of topics) and
// one record per topic: the name in upper case, a NUL, a blank, the byte
// offset of the message in the text file, and a line end.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxName = 39;     // the index reader keeps 39 characters and the NUL
constexpr size_t kMaxTopics = 299;  // the in-memory index has 300 entries with the header
// The viewer reads the text in pieces of 79 characters with the line feed;
// a longer line would have a word cut in two and a line ended early.
constexpr size_t kMaxLine = 78;

struct Topic {
  std::string name;
  long offset;
};

bool Fail(const std::string& text) {
  std::cerr << "build_help_index: " << text << "\n";
  return false;
}

bool CollectTopics(const std::string& text, std::vector<Topic>& topics) {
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
        if (name.empty()) return Fail("line " + std::to_string(line) + ": empty topic name");
        if (name.size() > kMaxName)
          return Fail("line " + std::to_string(line) + ": topic name over 39 characters");
        if (!seen.insert(name).second)
          return Fail("line " + std::to_string(line) + ": topic \"" + name + "\" given twice");
        topics.push_back({name, static_cast<long>(end + 1)});
        inMessage = true;
      }
    } else {
      size_t length = end - pos;
      if (length > 0 && text[end - 1] == '\r') --length;
      if (length > kMaxLine)
        return Fail("line " + std::to_string(line) +
                    ": over 78 characters, so the viewer would split it");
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
  if (inMessage) return Fail("the last message has no closing at sign");
  if (topics.size() > kMaxTopics) return Fail("more than 299 topics");
  return true;
}

}  // namespace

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
  std::vector<Topic> topics;
  if (!CollectTopics(buffer.str(), topics)) return 1;

  std::string index;
  auto record = [&index](const std::string& name, long number) {
    index += name;
    index += '\0';
    index += ' ';
    index += std::to_string(number);
    index += "\r\n";
  };
  record("VRNHELP", static_cast<long>(topics.size()));
  for (const Topic& t : topics) record(t.name, t.offset);

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(index.data(), static_cast<std::streamsize>(index.size()));
  if (!out) {
    std::cerr << "build_help_index: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
