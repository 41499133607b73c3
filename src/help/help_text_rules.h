// The rules a help text must follow for its index to be built and its
// messages shown whole, and the index made from it. The index tool builds
// VRNHELP.NDX with them; the batch check reports a text that breaks them.
#pragma once

#include <string>
#include <vector>

namespace help {

struct HelpTopic {
  std::string name;  // upper case, as the index holds it
  long offset = 0;   // of the message's first line in the text
};

struct HelpTextProblem {
  int line = 0;  // 1-based; 0 for the text as a whole
  std::string text;
};

// Reads the topics of the help text: a line "#topic name" outside any
// message names the message that starts on the next line, which runs to its
// unescaped at sign. Every broken rule (an empty, too long or repeated topic
// name, a message line the viewer would split, a message without its at
// sign, too many topics) is added to `problems`; the topics are those that
// could be read.
void CollectHelpTopics(const std::string& text, std::vector<HelpTopic>& topics,
                       std::vector<HelpTextProblem>& problems);

// The bytes of the index file for the topics: a header record whose number
// is the count of topics, then per topic its name, a NUL, a blank, the
// offset of its message and a line end.
std::string HelpIndexBytes(const std::vector<HelpTopic>& topics);

}  // namespace help
