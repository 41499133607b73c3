// The answer set's fields, laid out in the main window.
#include "session/answer_fields.h"

#include <algorithm>
#include <cstring>

#include "entry/picture.h"
#include "prompts/prompt_kind.h"
#include "prompts/prompt_record.h"
#include "screen/fatal_error.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/session_state.h"
#include "session/shell_windows.h"

namespace session {

void LayoutDataEntryScreen() {
  ShowFileStatus();
  screen::FreezeScreen();
  const screen::WindowRecord* main = screen::Window(gSession.mainWindow);
  int textAttr = main != nullptr ? main->textAttr : screen::kNoWindowTextAttr;
  gSession.screenFields.assign(prompts::gPrompts.promptsOnScreen, nullptr);
  for (int i = 0; i < prompts::gPrompts.promptsOnScreen; ++i) {
    prompts::PromptRecord* prompt = prompts::gPrompts.promptOrder[i];
    screen::SetCursor(i, 0);
    for (const char* c = prompt->label; *c != '\0'; ++c)
      screen::PutChar(static_cast<unsigned char>(*c), textAttr);

    // textValue holds 80 characters, so a longer picture edits only its
    // first 80 positions; a field wider than the window scrolls inside the
    // columns left after the label instead of running into the next line.
    int length = prompt->picture != nullptr ? static_cast<int>(std::strlen(prompt->picture))
                                            : kOpenFieldLength;
    length = std::min(length, prompts::kTextValueSize - 1);
    prompts::BlankAnswer(prompt, length);
    int widthLimit = length > kOpenFieldLength ? kOpenFieldLength : -1;

    entry::ValidHook valid =
        prompts::KindFacts(prompt->kind).checksDate ? entry::CheckDate : nullptr;
    if (entry::atget(nullptr, -1, i, kFieldColumn, prompt->textValue, prompt->picture, valid,
                     prompt->message, nullptr, -1, -1, widthLimit, entry::TextValue, nullptr,
                     nullptr, nullptr) == -1)
      screen::FatalError("out of memory doing atget");
    entry::GetField* field = entry::CurrentGetList()->last;
    gSession.screenFields[i] = field;
    field->userData = prompt;
  }
  screen::ThawScreen();
}

entry::GetField* FieldOfPrompt(const prompts::PromptRecord* prompt) {
  if (prompt == nullptr || prompt->screenLine < 0) return nullptr;
  const size_t line = static_cast<size_t>(prompt->screenLine);
  return line < gSession.screenFields.size() ? gSession.screenFields[line] : nullptr;
}

}  // namespace session
