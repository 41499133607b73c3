// Building the printed and the shown form.
#include "forms/form_output.h"

#include "forms/form_layout.h"
#include "forms/form_template.h"
#include "forms/merge.h"

namespace forms {

std::string PrintedForm(bool responsesOnly) {
  const std::vector<LineLayout>& layout = LoadedFormLayout();
  // Every slot gives exactly its width (printer strings aside), so the
  // template's size is about the form's: one allocation.
  size_t size = 1;
  for (const std::string& line : gForms.lines) size += line.size() + 3;
  std::string bytes;
  bytes.reserve(size);
  int lineOnPage = 1;
  for (size_t i = 0; i < gForms.lines.size(); ++i) {
    if (lineOnPage > kPrinterPageLines) {
      bytes += '\f';
      lineOnPage = 1;
    }
    AppendLaidOutLine(gForms.lines[i], layout[i], true, responsesOnly, bytes);
    bytes += "\r\n";
    ++lineOnPage;
  }
  bytes += '\f';
  return bytes;
}

std::vector<std::vector<std::string>> ScreenPages(bool responsesOnly) {
  const std::vector<LineLayout>& layout = LoadedFormLayout();
  std::vector<std::vector<std::string>> pages;
  for (size_t i = 0; i < gForms.lines.size(); ++i) {
    std::string line;
    AppendLaidOutLine(gForms.lines[i], layout[i], false, responsesOnly, line);
    if (line.size() > static_cast<size_t>(kScreenLineWidth)) line.resize(kScreenLineWidth);
    if (pages.empty() || pages.back().size() >= static_cast<size_t>(kScreenPageLines)) {
      pages.emplace_back();
    }
    pages.back().push_back(std::move(line));
  }
  return pages;
}

}  // namespace forms
