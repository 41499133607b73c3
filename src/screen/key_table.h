// A key loop's keys as a table: each row names a key, or a run of keys such
// as '0' to '9', and what it does. The loop looks up the key it read and runs
// the row's action; a key no row names gets the loop's own answer. Tables
// are constant, so that `KeysDistinct` can refuse at compile time a table in
// which a row could never be reached.
#pragma once

#include <cstddef>

#include "platform/keycodes.h"

namespace screen {

template <typename Action>
struct KeyAction {
  constexpr KeyAction(platform::KeyCode key, Action act) : first(key), last(key), action(act) {}
  constexpr KeyAction(platform::KeyCode from, platform::KeyCode to, Action act)
      : first(from), last(to), action(act) {}

  platform::KeyCode first;
  platform::KeyCode last;
  Action action;
};

// The action of the row that names `key`, or `otherwise`.
template <typename Action, size_t N>
constexpr Action ActionForKey(const KeyAction<Action> (&table)[N], int key, Action otherwise) {
  for (const KeyAction<Action>& row : table) {
    if (key >= row.first && key <= row.last) return row.action;
  }
  return otherwise;
}

// True when no key is named by two rows (the later one would never run).
template <typename Action, size_t N>
constexpr bool KeysDistinct(const KeyAction<Action> (&table)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].first > table[i].last) return false;
    for (size_t j = i + 1; j < N; ++j) {
      if (table[i].first <= table[j].last && table[j].first <= table[i].last) return false;
    }
  }
  return true;
}

}  // namespace screen
