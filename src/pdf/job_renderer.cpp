// The layout and the document of one job, joined.
#include "pdf/job_renderer.h"

namespace pdf {

// Joins the layout and the document of one job: Begin connects them through the page sink, Write
// feeds the layout, and End finishes the layout before the document, since that may still add a
// last page.
bool JobRenderer::Begin(std::FILE* out, const RenderSettings& settings, std::string& error) {
  document_.reset();
  layout_.reset();
  const FontSet* fonts = FindFonts(settings.fontFamily, error);
  if (fonts == nullptr) return false;
  Paper paper;
  if (!FindPaper(settings.paper, paper, error)) return false;
  document_ = std::make_unique<PdfDocument>(out, paper, *fonts, settings.title);
  PdfDocument* document = document_.get();
  layout_.emplace(FrameForPaper(paper.width, paper.height),
                  [document](const Page& page) { document->AddPage(page); });
  return true;
}

void JobRenderer::Write(std::string_view bytes) {
  if (layout_) layout_->Feed(bytes);
}

bool JobRenderer::End(std::string& error) {
  if (!layout_) return true;
  layout_->Finish();
  const bool ok = document_->Finish(error);
  // The document stays, so pages() still answers after the end, and a second End returns true.
  layout_.reset();
  return ok;
}

}  // namespace pdf
