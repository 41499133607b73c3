// The print and display commands as menu actions. NOT BUILT YET: they beep
// until the print commands land.
#include "app/print_actions.h"

#include "screen/keyboard.h"

namespace app {

uint16_t PrintCurrentFormAction(menu::MenuRecord*) {
  screen::Beep();
  return 0;
}
uint16_t PrintAllFormsAction(menu::MenuRecord*) {
  screen::Beep();
  return 0;
}
uint16_t ShowCurrentFormAction(menu::MenuRecord*) {
  screen::Beep();
  return 0;
}
uint16_t ShowAllFormsAction(menu::MenuRecord*) {
  screen::Beep();
  return 0;
}

}  // namespace app
