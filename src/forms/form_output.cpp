// Building the printed and the shown form.
#include "forms/form_output.h"

#include "forms/form_template.h"
#include "forms/merge.h"

namespace forms {

std::string PrintedForm(bool responsesOnly) {
  std::string bytes;
  FieldPosition position;
  int lineOnPage = 1;
  for (const std::string& templateLine : gForms.lines) {
    std::string line = templateLine;
    MergeFormLine(line, position, true, responsesOnly);
    if (lineOnPage > kPrinterPageLines) {
      bytes += '\f';
      lineOnPage = 1;
    }
    bytes += line;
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
    std::string line = templateLine;
    MergeFormLine(line, position, false, responsesOnly);
    if (line.size() > static_cast<size_t>(kScreenLineWidth)) line.resize(kScreenLineWidth);
    if (pages.empty() || pages.back().size() >= static_cast<size_t>(kScreenPageLines)) {
      pages.emplace_back();
    }
    pages.back().push_back(std::move(line));
  }
  return pages;
}

}  // namespace forms
