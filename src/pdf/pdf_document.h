// Pages of the page model drawn into a PDF document with cairo: real text
// in the print font (embedded as subsets, so it can be searched and
// copied), each character on the printer's grid, underlines as rules.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pdf/fonts.h"
#include "pdf/page.h"
#include "pdf/paper.h"

namespace pdf {

class PdfDocument {
 public:
  // The document goes to `out` (left open) as its pages are drawn. Nothing
  // is written before the first page.
  PdfDocument(std::FILE* out, const Paper& paper, const FontSet& fonts, std::string title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const Page& page);
  // Writes the end of the document. False, with the reason, when cairo or a
  // write to `out` failed on the way.
  [[nodiscard]] bool Finish(std::string& error);
  int pages() const { return pages_; }

 private:
  static cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned length);
  bool Start();
  size_t FontFor(Face face, int cellWidth);
  void ShowGlyphs();

  // A face at one cell width.
  struct Sized {
    Face face;
    int cellWidth;
    cairo_scaled_font_t* font;
  };

  std::FILE* out_;
  Paper paper_;
  const FontSet& fonts_;
  std::string title_;
  PageFrame frame_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  std::vector<Sized> sized_;
  // Glyphs of consecutive runs in one font, not drawn yet.
  size_t pendingFont_ = 0;
  std::vector<cairo_glyph_t> pending_;
  int pages_ = 0;
  int writeErrno_ = 0;
};

}  // namespace pdf
