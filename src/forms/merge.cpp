// Merging field values into template lines.
#include "forms/merge.h"

#include <cstdio>
#include <cstring>

#include "forms/slot_name.h"
#include "platform/text.h"

namespace forms {

std::string FormatSlotValue(const prompts::PromptRecord& field, int width) {
  if (width < 0) width = 0;
  if (field.kind == prompts::kNumber || field.kind == prompts::kFormula) {
    int length = std::snprintf(nullptr, 0, "%-*.*f", width, field.decimals, field.numberValue);
    if (length < 0 || length > width) return std::string(static_cast<size_t>(width), '*');
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%-*.*f", width, field.decimals, field.numberValue);
    text.resize(static_cast<size_t>(length));
    return text;
  }
  std::string text(field.textValue, strnlen(field.textValue, sizeof field.textValue));
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

std::string FormatSlotValue(const prompts::PromptRecord& field) {
  return FormatSlotValue(field, field.width);
}

namespace {

// A printer string worth inserting: present and not empty.
const char* PrinterString(const char* text) {
  return text != nullptr && text[0] != '\0' ? text : "";
}

}  // namespace

void MergeFormLine(std::string& line, FieldPosition& position, bool toPrinter, bool responsesOnly) {
  size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] != '^') {
      if (responsesOnly) line[at] = ' ';
      ++at;
    }
    if (at >= line.size()) return;

    // The loader has checked that every slot closes; a line that was not
    // checked gets a slot reaching to its end.
    size_t close = line.find('^', at + 1);
    size_t insideEnd = close == std::string::npos ? line.size() : close;
    size_t width = (close == std::string::npos ? line.size() : close + 1) - at;
    std::string_view inside(line.data() + at + 1, insideEnd - at - 1);

    const prompts::PromptRecord* field = nullptr;
    if (!inside.empty() && platform::IsLetter(inside[0])) {
      SlotName name = ReadSlotName(inside);
      if (name.valid) {
        position = name.position;
        field = FieldAt(position);
      }
    } else {
      NextDefinedField(position);
      field = FieldAt(position);
    }

    std::string output;
    if (field != nullptr && toPrinter) output += PrinterString(field->printerPrefix);
    output += field != nullptr ? FormatSlotValue(*field, static_cast<int>(width))
                               : std::string(width, ' ');
    if (field != nullptr && toPrinter) output += PrinterString(field->printerSuffix);
    line.replace(at, width, output);
    at += output.size();
  }
}

}  // namespace forms
