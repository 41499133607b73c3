// The style list: named menu layouts, headed by the built-in "DEFAULT". A
// menu copies its style when it is created, so removing a style later leaves
// existing menus as they are.
#include <new>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "menu/menu_text.h"
#include "screen/error_code.h"

namespace menu {

namespace {

// The head lives inside the engine state, so the list is never empty and its first node must never
// be deleted.
MenuStyle* Head() {
  return &Engine().defaultStyle;
}

}  // namespace

// Appends at the end after checking the whole list, so a failure leaves the list unchanged. A null
// name or a failed allocation returns -1 without setting an error code.
int DefineMenuStyle(const char* name, uint16_t flags, int16_t width, uint16_t normalAttr,
                    uint16_t highlightAttr, uint16_t inactiveAttr, uint16_t borderAttr,
                    uint16_t spare) {
  if (name == nullptr) return -1;
  MenuStyle* last = Head();
  if (last->tag != kMenuStyleTag) {
    screen::SetErrorCode(kErrBadStyleList);
    return -1;
  }
  for (MenuStyle* style = Head(); style != nullptr; style = style->next) {
    if (style->tag != kMenuStyleTag) {
      screen::SetErrorCode(kErrBadStyleList);
      return -1;
    }
    // The comparison is case-sensitive and includes the head, so a second "DEFAULT" is refused but
    // "Default" is accepted.
    if (SameText(style->name, name)) {
      screen::SetErrorCode(kErrStyleExists);
      return -1;
    }
    last = style;
  }
  MenuStyle* style = new (std::nothrow) MenuStyle{};
  if (style == nullptr) return -1;
  style->name = name;
  style->flags = flags;
  style->width = width;
  style->normalAttr = normalAttr;
  style->highlightAttr = highlightAttr;
  style->inactiveAttr = inactiveAttr;
  style->borderAttr = borderAttr;
  style->spare = spare;
  style->tag = kMenuStyleTag;
  last->next = style;
  return 0;
}

// Returns the list's own node, not a copy: changes through it alter the style, and the pointer
// dies when RemoveMenuStyle deletes that style. A null name matches nothing and ends in
// kErrNoSuchStyle.
MenuStyle* FindMenuStyle(const char* name) {
  for (MenuStyle* style = Head(); style != nullptr; style = style->next) {
    if (style->tag != kMenuStyleTag) {
      screen::SetErrorCode(kErrBadStyleList);
      return nullptr;
    }
    if (name != nullptr && SameText(style->name, name)) return style;
  }
  screen::SetErrorCode(kErrNoSuchStyle);
  return nullptr;
}

int RemoveMenuStyle(const char* name) {
  MenuStyle* head = Head();
  if (head->tag != kMenuStyleTag) {
    screen::SetErrorCode(kErrBadStyleList);
    return -1;
  }
  if (head->next == nullptr) {
    screen::SetErrorCode(kErrOnlyDefault);
    return -1;
  }
  // Starts with the head as predecessor, so the head itself is never compared or deleted: asking
  // for "DEFAULT" while other styles exist gives kErrNoSuchStyle.
  for (MenuStyle* before = head; before->next != nullptr; before = before->next) {
    MenuStyle* style = before->next;
    if (style->tag != kMenuStyleTag) {
      screen::SetErrorCode(kErrBadStyleList);
      return -1;
    }
    if (name != nullptr && SameText(style->name, name)) {
      // The links run one way only, so the predecessor must be joined to the following style
      // before the node is freed.
      before->next = style->next;
      delete style;
      return 0;
    }
  }
  screen::SetErrorCode(kErrNoSuchStyle);
  return -1;
}

}  // namespace menu
