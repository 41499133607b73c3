// Whether a prompt is asked, from the answer in the edit buffer of the
// field it depends on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/get_field.h"
#include "prompts/prompt_record.h"
#include "session/prompt_active.h"
#include "session/session_state.h"

namespace {

TEST(IsPromptActive, FollowsTheConditionOnTheAnswer) {
  struct Case {
    const char* condition;  // "-": none
    const char* answer;
    const char* picture;
    bool active;
  } cases[] = {
      {"-", "     ", "xxxxx", false},
      {"-", "  a  ", "xxxxx", true},
      {"", "     ", "xxxxx", true},
      {"", "Y    ", "xxxxx", false},
      {"Y", "Y    ", "xxxxx", true},
      {"Y", "yes  ", "xxxxx", true},
      {"y", "Yes  ", "xxxxx", true},
      {"Y", "N    ", "xxxxx", false},
      {"Y", "     ", "xxxxx", false},
      {"yes", "YE   ", "xxxxx", false},
      {"yes", "ye", "xx", false},  // the answer is shorter than the condition
      {"Yes", "YESSIR", "xxxxxx", true},
      // Literals of the picture are not data: an empty telephone number.
      {"-", "(   )    -    ", "(999) 999-9999", false},
      {"", "(   )    -    ", "(999) 999-9999", true},
      {"-", "(555)    -    ", "(999) 999-9999", true},
      {"(5", "(555)    -    ", "(999) 999-9999", true},
  };
  for (const Case& c : cases) {
    prompts::PromptRecord answered;
    prompts::PromptRecord asked;
    entry::GetField field;
    std::string buffer = c.answer;
    field.buffer = buffer.data();
    field.effectivePicture = c.picture;
    answered.screenLine = 0;
    session::gSession.screenFields = {&field};
    asked.dependsOn = &answered;
    if (std::strcmp(c.condition, "-") != 0) asked.condition = prompts::OwnText(c.condition);
    EXPECT_EQ(session::IsPromptActive(&asked), c.active)
        << "condition '" << c.condition << "' answer '" << c.answer << "'";
    session::ResetSessionState();
  }
}

TEST(IsPromptActive, WithoutAnAnswerToLookAtThePromptIsAsked) {
  prompts::PromptRecord free;
  EXPECT_TRUE(session::IsPromptActive(&free));

  // A formula field has no data-entry field: whatever the condition, the
  // prompt that depends on it stays active.
  prompts::PromptRecord formula;
  formula.kind = prompts::kFormula;
  for (const char* condition : {static_cast<const char*>(nullptr), "", "Y"}) {
    prompts::PromptRecord asked;
    asked.dependsOn = &formula;
    if (condition != nullptr) asked.condition = prompts::OwnText(condition);
    EXPECT_TRUE(session::IsPromptActive(&asked)) << (condition ? condition : "none");
  }
}

}  // namespace
