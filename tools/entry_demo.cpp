// A small demonstration of the data-entry engine: one GetList of mixed
// fields (a name with a picture, a telephone number, a date with its check,
// an amount with decimals, a signed count and a size from a choice list) in
// a window, with field messages on a status line. Enter and the arrows move
// between fields, Ctrl-Enter accepts all, Esc leaves without storing. The
// values are printed when the run ends.
//
//   entry_demo                       in this terminal
//   entry_demo --headless [--keys NOTATION]
//                                    on the headless PC with a built-in (or
//                                    the given) key script; prints the screen
//                                    and the stored values
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo_start.h"
#include "entry/choice_list.h"
#include "entry/edit_loop.h"
#include "entry/get_field.h"
#include "entry/picture.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace {

void Usage() {
  platform::StdoutWrite("usage: entry_demo [--headless] [--mono] [--keys NOTATION]\n");
}

// Fills a text variable with n blanks: the field takes its length from it.
void Blank(char* text, size_t n) {
  std::memset(text, ' ', n);
  text[n] = '\0';
}

// The headless smoke run: a refused letter in the phone number (which then
// leaves by itself when full), a month 13 corrected, a number with places, a
// sign, and a size picked from the list.
constexpr const char* kSmokeKeys =
    "jane doe<Enter>"
    "555x1234567"
    "130188<Enter>12<Enter>"
    "1234.5<Enter>"
    "-42<Enter>"
    "<End><End><Enter>";

}  // namespace

int main(int argc, char** argv) {
  const demo::DemoOptions d = demo::ParseDemoOptions(argc, argv, kSmokeKeys);
  if (!d.ok) {
    Usage();
    return 1;
  }
  const bool headless = d.platform.backend == platform::Backend::Headless;
  if (!demo::StartDemo("entry_demo", d)) return 1;

  screen::InitScreen(0);
  const screen::WindowId status =
      screen::OpenWindow(24, 0, 24, 79, nullptr, screen::WIN_VISIBLE, 0, 0);
  screen::SetMessageWindow(status);
  screen::SetMessagePosition(0, 1);
  const screen::WindowId form = screen::OpenSimpleWindow(2, 4, 14, 70, "Entry Demo");
  if (status < 0 || form < 0) screen::FatalError("Cannot open the demo windows");

  char name[21];
  char phone[15];
  char date[9];
  char amount[9];
  int16_t count = 0;
  char size[9];
  Blank(name, 20);
  Blank(phone, 14);
  Blank(date, 8);
  Blank(amount, 8);
  Blank(size, 8);

  const char* sizes[] = {"5 40 Size", "Small", "Medium", "Large", "X-Large", nullptr};
  entry::ChoiceItem* sizeChoices = entry::MakeChoiceList(sizes);

  struct Label {
    int row;
    const char* text;
  } labels[] = {{1, "Name"},   {2, "Telephone"}, {3, "Birth date"},
                {4, "Amount"}, {5, "Count"},     {6, "Size"}};
  for (const Label& l : labels) screen::WindowWriteText(form, l.row, 2, l.text);
  screen::WindowWriteText(form, 9, 2, "Enter/Up/Down move, Ctrl-Enter accepts, Esc leaves");

  entry::GetList* list = entry::CreateGetList("demo");
  using entry::atget;
  int failed = 0;
  failed |= atget(list, form, 1, 16, name, "Xxxxxxxxxxxxxxxxxxxx", nullptr,
                  "Your name (the first letter is made a capital)", nullptr, -1, -1, -1,
                  entry::TextValue, nullptr, nullptr, nullptr);
  failed |= atget(list, form, 2, 16, phone, "(999) 999-9999", nullptr,
                  "Ten digits; the field is left when it is full", nullptr, -1, -1, -1,
                  entry::TextValue | entry::AutoSkip, nullptr, nullptr, nullptr);
  failed |= atget(list, form, 3, 16, date, "99/99/99", entry::CheckDate, "Month, day and year",
                  nullptr, -1, -1, -1, entry::TextValue, nullptr, nullptr, nullptr);
  failed |= atget(list, form, 4, 16, amount, "#####.##", nullptr,
                  "Digits come in at the right; '.' goes to the cents", nullptr, -1, -1, -1,
                  entry::TextValue, nullptr, nullptr, nullptr);
  failed |=
      atget(list, form, 5, 16, &count, "-###", nullptr, "A whole number, '-' for negative", nullptr,
            -1, -1, -1, entry::IntValue | entry::ClearOnFirstKey, nullptr, nullptr, nullptr);
  failed |= atget(list, form, 6, 16, size, "xxxxxxxx", nullptr,
                  "Home/End choose, Enter takes, or type your own", nullptr, -1, -1, -1,
                  entry::TextValue, sizeChoices, nullptr, nullptr);
  if (failed != 0) screen::FatalError("out of memory doing atget");

  const int key = entry::RunGetList(list);

  std::string shot;
  if (headless) shot = platform::Snapshot();
  entry::DeleteGetList(list);
  entry::FreeChoiceList(sizeChoices);
  entry::ResetEntryState();
  screen::ShutdownScreen(1);
  platform::StopPlatform();

  if (headless) std::fwrite(shot.data(), 1, shot.size(), stdout);
  std::printf("ended with key %d\n", key);
  if (key != screen::KeyEscape) {
    std::printf("name      '%s'\nphone     '%s'\ndate      '%s'\namount    '%s'\n", name, phone,
                date, amount);
    std::printf("count     %d\nsize      '%s'\n", count, size);
  }
  return 0;
}
