// The four print and display commands as actions of the Print menus.
#pragma once

#include <cstdint>

namespace menu {
struct MenuRecord;
}

namespace app {

uint16_t PrintCurrentFormAction(menu::MenuRecord* m);
uint16_t PrintAllFormsAction(menu::MenuRecord* m);
uint16_t ShowCurrentFormAction(menu::MenuRecord* m);
uint16_t ShowAllFormsAction(menu::MenuRecord* m);

}  // namespace app
