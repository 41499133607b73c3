// Building the printed and the shown form.
#include "forms/form_output.h"

#include "forms/form_layout.h"
#include "forms/form_template.h"
#include "forms/merge.h"

namespace forms {
namespace {

// Template lines are walked in step with their layouts: plain text, slot, then the tail after the
// last slot. For the printer, the constructor lays this out once with blanks for values and notes
// their offsets; AppendTo copies that image and fills them in. Screen pages are merged directly,
// with nothing kept between calls.
void AppendPrinterString(const char* text, std::string& out) {
  if (text != nullptr) out += text;
}

}  // namespace

PrinterForm::PrinterForm(bool responsesOnly) {
  const std::vector<LineLayout>& layout = LoadedFormLayout();
  int lineOnPage = 1;
  for (size_t i = 0; i < gForms.lines.size(); ++i) {
    // Tested before a line is added, so 54 lines get just the closing feed.
    if (lineOnPage > kPrinterPageLines) {
      image_ += '\f';
      lineOnPage = 1;
    }
    const std::string& line = gForms.lines[i];
    auto plain = [&](size_t start, size_t length) {
      if (responsesOnly) {
        image_.append(length, ' ');
      } else {
        image_.append(line, start, length);
      }
    };
    for (const SlotLayout& slot : layout[i].slots) {
      plain(slot.plainStart, slot.plainLength);
      if (slot.field == nullptr) {
        image_.append(slot.width, ' ');
        continue;
      }
      AppendPrinterString(slot.field->printerPrefix, image_);
      // Noted after the prefix and before the blanks: 10 plain bytes and a 2-byte prefix give
      // offset 12.
      values_.push_back({image_.size(), slot.width, slot.field});
      image_.append(slot.width, ' ');
      AppendPrinterString(slot.field->printerSuffix, image_);
    }
    plain(layout[i].tailStart, line.size() - layout[i].tailStart);
    image_ += "\r\n";
    ++lineOnPage;
  }
  image_ += '\f';
}

void PrinterForm::AppendTo(std::string& out) const {
  const size_t base = out.size();
  out += image_;
  // Taken after the append, which may move the buffer.
  char* const bytes = out.data() + base;
  // The image holds blanks where the values go.
  for (const Value& value : values_) {
    WriteSlotValueOnBlanks(*value.field, value.width, bytes + value.at);
  }
}

std::string PrintedForm(bool responsesOnly) {
  std::string bytes;
  PrinterForm(responsesOnly).AppendTo(bytes);
  return bytes;
}

std::vector<std::vector<std::string>> ScreenPages(bool responsesOnly) {
  const std::vector<LineLayout>& layout = LoadedFormLayout();
  std::vector<std::vector<std::string>> pages;
  for (size_t i = 0; i < gForms.lines.size(); ++i) {
    std::string line;
    AppendLaidOutLine(gForms.lines[i], layout[i], false, responsesOnly, line);
    // Cut after merging, so a value crossing column 80 loses its end.
    if (line.size() > static_cast<size_t>(kScreenLineWidth)) line.resize(kScreenLineWidth);
    // A page opens when a line needs it: 24 lines give one, 25 give two.
    if (pages.empty() || pages.back().size() >= static_cast<size_t>(kScreenPageLines)) {
      pages.emplace_back();
    }
    pages.back().push_back(std::move(line));
  }
  return pages;
}

}  // namespace forms
