// The monospaced faces a printed page is set in, found through fontconfig:
// the regular, bold, oblique and bold oblique faces of one family.
#pragma once

#include <cairo.h>

#include <array>
#include <string>

#include "pdf/page.h"

namespace pdf {

// The family printed pages are set in.
constexpr const char* kFontFamily = "DejaVu Sans Mono";

struct FontSet {
  std::array<cairo_font_face_t*, 4> faces{};  // by Face
  std::array<std::string, 4> files;           // the font file of each
  double advance = 0;                         // a character's width per unit of size
  // The glyph of each character of code page 437 in each face; 0 where the
  // face has none.
  std::array<std::array<unsigned long, 256>, 4> glyphs{};

  FontSet() = default;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet();
};

// The faces of `family`, looked up once and kept for the rest of the run.
// Null, with a reason naming the family, when fontconfig has no scalable font
// of that family. A face the family lacks (an oblique one, say) is the
// nearest that fontconfig offers in the family, slanted or emboldened as
// fontconfig says.
[[nodiscard]] const FontSet* FindFonts(const std::string& family, std::string& error);

}  // namespace pdf
