// Drawing pages with cairo's PDF surface.
#include "pdf/pdf_document.h"

#include <cairo-pdf.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pdf {
namespace {

constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
// The baseline below the top of a line, and the underline below the
// baseline with its thickness, in units.
constexpr double kBaseline = 45;
constexpr double kUnderlineBelow = 7;
constexpr double kUnderlineThickness = 3;
constexpr int kPicaUnits = 36;

}  // namespace

PdfDocument::PdfDocument(std::FILE* out, const Paper& paper, const FontSet& fonts,
                         std::string title)
    : out_(out),
      paper_(paper),
      fonts_(fonts),
      title_(std::move(title)),
      frame_(FrameForPaper(paper.width, paper.height)) {}

PdfDocument::~PdfDocument() {
  for (const Sized& s : sized_) cairo_scaled_font_destroy(s.font);
  if (options_ != nullptr) cairo_font_options_destroy(options_);
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::WriteOut(void* closure, const unsigned char* data, unsigned length) {
  auto* self = static_cast<PdfDocument*>(closure);
  if (std::fwrite(data, 1, length, self->out_) == length) return CAIRO_STATUS_SUCCESS;
  if (self->writeErrno_ == 0) self->writeErrno_ = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

bool PdfDocument::Start() {
  surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::WriteOut, this, paper_.width,
                                                 paper_.height);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "VORN Forms");
  if (!title_.empty())
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title_.c_str());
  options_ = cairo_font_options_create();
  // Exact advances: the characters must stay on the printer's grid.
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
  cr_ = cairo_create(surface_);
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

// A face sized to the cell: the height of the 10-pitch type, as wide as the
// cell (narrower for condensed and elite, wider for double width), as on
// the dot-matrix printer whose print head is one height.
size_t PdfDocument::FontFor(Face face, int cellWidth) {
  for (size_t i = 0; i < sized_.size(); ++i) {
    if (sized_[i].face == face && sized_[i].cellWidth == cellWidth) return i;
  }
  cairo_matrix_t size, ctm;
  const double points = kPointsPerUnit * frame_.scale;
  cairo_matrix_init_scale(&size, cellWidth * points / fonts_.advance,
                          kPicaUnits * points / fonts_.advance);
  cairo_matrix_init_identity(&ctm);
  cairo_scaled_font_t* font =
      cairo_scaled_font_create(fonts_.faces[static_cast<size_t>(face)], &size, &ctm, options_);
  sized_.push_back({face, cellWidth, font});
  return sized_.size() - 1;
}

// Runs in the same font go to cairo in one call, which costs far less than
// a call for each; the text keeps the order of the runs.
void PdfDocument::ShowGlyphs() {
  if (pending_.empty()) return;
  cairo_set_scaled_font(cr_, sized_[pendingFont_].font);
  cairo_show_glyphs(cr_, pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

void PdfDocument::AddPage(const Page& page) {
  if (surface_ == nullptr) Start();
  if (cr_ == nullptr || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return;
  bool underlined = false;
  for (const TextRun& run : page.runs) {
    const double points = kPointsPerUnit * frame_.scale;
    const double x = frame_.left * kPointsPerUnit + run.x * points;
    const double baseline = frame_.top * kPointsPerUnit + (run.y + kBaseline) * points;
    // Each character at its cell, the blanks left out: the grid holds
    // however the font would space them.
    const std::array<unsigned long, 256>& glyphOf = fonts_.glyphs[static_cast<size_t>(run.face)];
    const double cell = run.cellWidth * points;
    const size_t font = FontFor(run.face, run.cellWidth);
    if (font != pendingFont_) ShowGlyphs();
    pendingFont_ = font;
    for (size_t i = 0; i < run.text.size(); ++i) {
      const auto ch = static_cast<uint8_t>(run.text[i]);
      if (ch != ' ') pending_.push_back({glyphOf[ch], x + i * cell, baseline});
    }
    if (run.underline) {
      cairo_rectangle(cr_, x, baseline + kUnderlineBelow * points, run.text.size() * cell,
                      kUnderlineThickness * points);
      underlined = true;
    }
  }
  ShowGlyphs();
  if (underlined) cairo_fill(cr_);
  cairo_show_page(cr_);
  ++pages_;
}

bool PdfDocument::Finish(std::string& error) {
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  if (surface_ != nullptr) {
    if (cr_ != nullptr) {
      status = cairo_status(cr_);
      cairo_destroy(cr_);
      cr_ = nullptr;
    }
    cairo_surface_finish(surface_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  }
  if (writeErrno_ != 0) {
    error = std::strerror(writeErrno_);
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace pdf
