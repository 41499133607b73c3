// Laying out template lines, and the layout of the loaded form kept while it
// and the field table stay as they are.
#include "forms/form_layout.h"

#include "platform/text.h"
#include "prompts/field_name.h"

namespace forms {
namespace {

struct LayoutCache {
  // What the layout was made from: a copy of the lines (a form is a few
  // kilobytes, so comparing them costs little next to printing them) and
  // the field table's count of changes.
  std::vector<std::string> lines;
  uint64_t tableChanges = 0;
  bool made = false;
  std::vector<LineLayout> layout;
};

LayoutCache& Cache() {
  static LayoutCache cache;
  return cache;
}

}  // namespace

LineLayout LayOutLine(const std::string& line, FieldPosition& position) {
  LineLayout layout;
  size_t at = 0;
  for (;;) {
    const size_t slot = line.find('^', at);
    if (slot == std::string::npos) break;
    // The loader has checked that every slot closes; a line that was not
    // checked gets a slot reaching to its end.
    const size_t close = line.find('^', slot + 1);
    const size_t end = close == std::string::npos ? line.size() : close + 1;
    const size_t insideEnd = close == std::string::npos ? line.size() : close;

    SlotLayout piece;
    piece.plainStart = at;
    piece.plainLength = slot - at;
    piece.width = end - slot;
    if (insideEnd > slot + 1 && platform::IsLetter(line[slot + 1])) {
      // The name at the start of the slot: its digits end at the closing
      // "^" or the end of the line at the latest.
      int letter = -1;
      int number = -1;
      if (prompts::ReadFieldName(line.c_str() + slot + 1, letter, number) != nullptr) {
        position.letter = letter;
        position.number = number;
        piece.field = FieldAt(position);
      }
    } else {
      NextDefinedField(position);
      piece.field = FieldAt(position);
    }
    layout.slots.push_back(piece);
    at = end;
  }
  layout.tailStart = at;
  return layout;
}

const std::vector<LineLayout>& LoadedFormLayout() {
  LayoutCache& cache = Cache();
  if (!cache.made || cache.tableChanges != prompts::gPrompts.tableChanges ||
      cache.lines != gForms.lines) {
    cache.lines = gForms.lines;
    cache.tableChanges = prompts::gPrompts.tableChanges;
    cache.layout.clear();
    FieldPosition position;
    for (const std::string& line : cache.lines) cache.layout.push_back(LayOutLine(line, position));
    cache.made = true;
  }
  return cache.layout;
}

}  // namespace forms
