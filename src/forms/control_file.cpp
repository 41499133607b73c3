// Reading printer strings from the control file.
#include "forms/control_file.h"

#include <cstring>

#include "forms/slot_name.h"
#include "platform/file_names.h"
#include "platform/line_reader.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "prompts/prompt_record.h"

namespace forms {
namespace {

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The run of characters from `at` to the next white space; `at` moves past it.
std::string_view NextRun(const char* line, size_t& at) {
  while (line[at] != '\0' && IsWhite(line[at])) ++at;
  size_t start = at;
  while (line[at] != '\0' && !IsWhite(line[at])) ++at;
  return std::string_view(line + start, at - start);
}

}  // namespace

std::string ControlFileName(const std::string& formFileName) {
  // The shell's rule, so that a directory such as "../forms" is not taken
  // for the start of an extension.
  return platform::ReplaceExtension(formFileName, ".ctl");
}

std::string DecodePrinterString(std::string_view written) {
  std::string decoded;
  size_t i = 0;
  while (i < written.size() && decoded.size() < static_cast<size_t>(kMostPrinterStringChars)) {
    if (written[i] == '\\' && i + 3 < written.size() && platform::IsDigit(written[i + 1]) &&
        platform::IsDigit(written[i + 2]) && platform::IsDigit(written[i + 3])) {
      int code =
          ((written[i + 1] - '0') * 100 + (written[i + 2] - '0') * 10 + (written[i + 3] - '0')) %
          256;
      if (code != 0) {
        decoded += static_cast<char>(code);
        i += 4;
        continue;
      }
    }
    decoded += written[i++];
  }
  return decoded;
}

bool ApplyControlLine(const char* line) {
  size_t at = 0;
  while (line[at] != '\0' && !platform::IsLetter(line[at])) ++at;
  if (line[at] == '\0') return false;
  SlotName name = ReadSlotName(std::string_view(line + at));
  if (!name.valid) return false;
  prompts::PromptRecord* field = FieldAt(name.position);
  if (field == nullptr) return false;

  // Only white space stands between the name and the prefix, so a prefix
  // may begin with an escape or a punctuation mark.
  at += name.end;
  std::string prefix = DecodePrinterString(NextRun(line, at));
  if (prefix.empty()) return false;
  // Out of memory, a field keeps the strings it had.
  prompts::SetPrinterPrefix(field, prefix);
  std::string suffix = DecodePrinterString(NextRun(line, at));
  if (!suffix.empty()) prompts::SetPrinterSuffix(field, suffix);
  return true;
}

void LoadControlFile(const std::string& controlFileName) {
  platform::DosFile file;
  if (!file.OpenRead(controlFileName, platform::DosMode::Text)) return;
  platform::LineReader reader(file);
  char line[prompts::kLineSize];
  while (reader.ReadLine(line, sizeof line)) ApplyControlLine(line);
}

}  // namespace forms
