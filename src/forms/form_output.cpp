// Building the printed and the shown form.
#include "forms/form_output.h"

#include "forms/form_template.h"
#include "forms/merge.h"

namespace forms {

std::string PrintedForm(bool responsesOnly) {
  // Every slot gives exactly its width (printer strings aside), so the
  // template's size is the form's: one allocation.
  size_t size = 1;
  for (const std::string& line : gForms.lines) size += line.size() + 3;
  std::string bytes;
  bytes.reserve(size);
  FieldPosition position;
  int lineOnPage = 1;
  for (const std::string& templateLine : gForms.lines) {
    if (lineOnPage > kPrinterPageLines) {
      bytes += '\f';
      lineOnPage = 1;
    }
    AppendMergedLine(templateLine, position, true, responsesOnly, bytes);
    bytes += "\r\n";
    ++lineOnPage;
  }
  bytes += '\f';
  return bytes;
}

std::vector<std::vector<std::string>> ScreenPages(bool responsesOnly) {
  std::vector<std::vector<std::string>> pages;
  FieldPosition position;
  for (const std::string& templateLine : gForms.lines) {
    std::string line;
    line.reserve(templateLine.size());
    AppendMergedLine(templateLine, position, false, responsesOnly, line);
    if (line.size() > static_cast<size_t>(kScreenLineWidth)) line.resize(kScreenLineWidth);
    if (pages.empty() || pages.back().size() >= static_cast<size_t>(kScreenPageLines)) {
      pages.emplace_back();
    }
    pages.back().push_back(std::move(line));
  }
  return pages;
}

}  // namespace forms
