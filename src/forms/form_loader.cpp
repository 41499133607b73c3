// Loading and checking a form file.
#include "forms/form_loader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "forms/control_file.h"
#include "forms/form_template.h"
#include "forms/slot_name.h"
#include "platform/file_names.h"
#include "platform/line_reader.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "prompts/load_report.h"

namespace forms {
namespace {

// Messages are shown from the shell's 132-character message buffer.
constexpr size_t kMostMessageChars = 132;

// Where the errors go: the message of the first one, and with a report (the
// batch check) every one of them, the load going on with the next line.
struct Errors {
  std::string& message;
  std::vector<prompts::LoadProblem>* report = nullptr;
};

__attribute__((format(printf, 3, 4))) bool Fail(Errors& errors, unsigned line, const char* format,
                                                ...) {
  char text[kMostMessageChars + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (errors.report != nullptr) {
    if (errors.report->empty()) errors.message = text;
    errors.report->push_back(prompts::LoadProblem{line, text});
    return false;
  }
  errors.message = text;
  ResetFormsState();
  return false;
}

// Checks the slots of one template line, giving each field its width and,
// at its first slot, a picture when it has none. False, with the message set,
// on the first error; with a report, every slot of the line is looked at, so
// that each one in error is reported.
bool CheckLine(const std::string& line, unsigned lineNumber, FieldPosition& position,
               const std::string& fileName, Errors& message) {
  bool ok = true;
  size_t at = 0;
  size_t close = 0;
  // After a slot in error: false when the load stops there, true when the
  // report goes on with the next slot.
  const auto goOn = [&] {
    ok = false;
    at = close + 1;
    return message.report != nullptr;
  };
  while ((at = line.find('^', at)) != std::string::npos) {
    close = line.find('^', at + 1);
    if (close == std::string::npos) {
      return Fail(message, lineNumber, "Missing closing field delimiter on line %u of Form File %s",
                  lineNumber, fileName.c_str());
    }
    std::string_view inside(line.data() + at + 1, close - at - 1);
    if (!inside.empty() && platform::IsLetter(inside[0])) {
      // A name that cannot be read is shown as far as it was written.
      SlotName name = ReadSlotName(inside);
      if (!name.valid) {
        Fail(message, lineNumber, "On line %u of %s, use of undefined field %s.", lineNumber,
             fileName.c_str(), name.shown.c_str());
        if (!goOn()) return false;
        continue;
      }
      position = name.position;
    } else {
      NextDefinedField(position);
    }
    prompts::PromptRecord* field = FieldAt(position);
    if (field == nullptr) {
      Fail(message, lineNumber, "On line %u of %s, use of undefined field %c%d.", lineNumber,
           fileName.c_str(), 'A' + position.letter, position.number + 1);
      if (!goOn()) return false;
      continue;
    }

    const int width = static_cast<int>(close - at + 1);
    prompts::SetSlotWidth(field, width);
    if (field->picture == nullptr && field->kind != prompts::kFormula) {
      // A number's picture needs a place for the point before its decimals;
      // without one no value of the field could ever be shown in the slot.
      if (field->kind == prompts::kNumber && field->decimals > 0 && field->decimals >= width) {
        Fail(message, lineNumber,
             "On line %u of %s, field %c%d has too many decimals for its slot.", lineNumber,
             fileName.c_str(), 'A' + position.letter, position.number + 1);
        if (!goOn()) return false;
        continue;
      }
      // Out of memory, the field stays without a picture, as without a slot.
      prompts::SetPicture(field, MakeDefaultPicture(*field, width));
    }
    at = close + 1;
  }
  return ok;
}

}  // namespace

std::string MakeDefaultPicture(const prompts::PromptRecord& field, int width) {
  if (width < 0) width = 0;
  if (field.kind != prompts::kNumber) return std::string(static_cast<size_t>(width), 'x');
  std::string picture(static_cast<size_t>(width), '#');
  const int decimals = field.decimals;
  if (decimals > 0 && decimals < width) picture[static_cast<size_t>(width - decimals - 1)] = '.';
  return picture;
}

bool LoadFormFile(const std::string& fileName, std::string& message,
                  std::vector<prompts::LoadProblem>* report) {
  message.clear();
  ResetFormsState();
  Errors errors{message, report};
  // The form and its control file, found in one look through a directory
  // when they are named in another case than their files.
  std::vector<bool> present;
  const std::vector<std::string> paths =
      platform::ResolveDosNames({fileName, ControlFileName(fileName)}, &present);
  platform::DosFile file;
  if (!file.OpenRead(paths[0], platform::DosMode::Text)) {
    if (!platform::DosNameExists(fileName))
      return Fail(errors, 0, "The Form File %s doesn't exist", fileName.c_str());
    // A directory, a named pipe, a file of another user's: why it cannot be.
    return Fail(errors, 0, "The Form File %s cannot be read: %s", fileName.c_str(),
                file.Error().c_str());
  }
  platform::LineReader reader(file);
  if (!reader.ReadLine(gForms.title, sizeof gForms.title)) {
    return Fail(errors, 0, "The Form File %s is empty", fileName.c_str());
  }

  FieldPosition position;
  char buffer[kFormLineRoom];
  bool good = true;
  while (reader.ReadLine(buffer, sizeof buffer)) {
    gForms.lines.emplace_back(buffer);
    if (!CheckLine(gForms.lines.back(), reader.LineCount(), position, fileName, errors)) {
      if (report == nullptr) return false;
      good = false;
    }
  }
  (void)file.Close();  // read to its end: closing it loses nothing
  // Not looked for again when it is not there.
  if (present[1]) LoadControlFile(paths[1]);
  return good;
}

}  // namespace forms
