// A print job rendered as a PDF document: the printer bytes go in as the
// print command sends them, the pages go out to a file as each is ended.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/job_layout.h"
#include "pdf/pdf_document.h"

namespace pdf {

struct RenderSettings {
  std::string paper;  // a libpaper name; empty for the system's default
  std::string fontFamily = kFontFamily;
  std::string title;  // the document's title
};

class JobRenderer {
 public:
  // Finds the font and the paper. False, with the reason, when either is
  // missing; nothing is written then.
  [[nodiscard]] bool Begin(std::FILE* out, const RenderSettings& settings, std::string& error);
  void Write(std::string_view bytes);
  // Ends the job and the document. False, with the reason, when it could not
  // be written.
  [[nodiscard]] bool End(std::string& error);
  // Pages so far. A job of no pages writes nothing at all.
  int pages() const { return document_ ? document_->pages() : 0; }

 private:
  std::unique_ptr<PdfDocument> document_;
  std::optional<JobLayout> layout_;
};

}  // namespace pdf
