// Looking up the faces of the print font.
#include "pdf/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <memory>
#include <string>

#include "pdf/pdf_libraries.h"

namespace pdf {
namespace {

struct Wanted {
  int weight;
  int slant;
};
constexpr std::array<Wanted, 4> kWanted = {{
    {FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
    {FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
    {FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE},
    {FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE},
}};

bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  }
  return false;
}

// The best match for one face; null unless it is of the family.
FcPattern* Match(const std::string& family, const Wanted& wanted) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, wanted.weight);
  FcPatternAddInteger(pattern, FC_SLANT, wanted.slant);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (font != nullptr && !HasFamily(font, family)) {
    FcPatternDestroy(font);
    font = nullptr;
  }
  return font;
}

// The advance of a character at size 1 and the glyphs of the code page.
void Measure(cairo_font_face_t* face, double& advance, std::array<unsigned long, 256>& glyphs) {
  cairo_matrix_t size, ctm;
  cairo_matrix_init_identity(&size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &ctm, options);
  cairo_text_extents_t extents{};
  cairo_scaled_font_text_extents(font, "0", &extents);
  advance = extents.x_advance;
  for (int c = 0; c < 256; ++c) {
    const std::string utf8 = Utf8FromCp437(std::string(1, static_cast<char>(c)));
    cairo_glyph_t* found = nullptr;
    int count = 0;
    glyphs[c] = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()),
                                         &found, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      glyphs[c] = found[0].index;
    }
    cairo_glyph_free(found);
  }
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define VORN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_LEAK_CHECKED 1
#endif
#endif
#ifdef VORN_LEAK_CHECKED
// fontconfig keeps a few bytes of the configuration it reads on first use
// where the leak checker cannot see them; FcFini would free them, but it
// cannot run while cairo holds fonts. The checker's quick stacks end inside
// the library, so the library is named: every pattern this file makes is
// destroyed where it is made.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

FontSet::~FontSet() {
  for (cairo_font_face_t* face : faces) {
    if (face != nullptr) cairo_font_face_destroy(face);
  }
}

const FontSet* FindFonts(const std::string& family, std::string& error) {
  static std::map<std::string, std::unique_ptr<FontSet>> found;
  auto it = found.find(family);
  if (it != found.end()) return it->second.get();
  if (platform::Status loaded = LoadPdfLibraries(); !loaded) {
    error = loaded.message();
    return nullptr;
  }

  auto set = std::make_unique<FontSet>();
  for (size_t i = 0; i < kWanted.size(); ++i) {
    FcPattern* font = Match(family, kWanted[i]);
    if (font == nullptr) {
      error = "no font of the family \"" + family + "\" is installed";
      return nullptr;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      set->files[i] = reinterpret_cast<const char*>(file);
    }
    set->faces[i] = cairo_ft_font_face_create_for_pattern(font);
    FcPatternDestroy(font);
    if (cairo_font_face_status(set->faces[i]) != CAIRO_STATUS_SUCCESS) {
      error = "the font \"" + set->files[i] +
              "\" cannot be used: " + cairo_status_to_string(cairo_font_face_status(set->faces[i]));
      return nullptr;
    }
  }
  for (size_t i = 0; i < kWanted.size(); ++i) {
    double advance = 0;
    Measure(set->faces[i], advance, set->glyphs[i]);
    if (i == 0) set->advance = advance;
  }
  if (!(set->advance > 0)) {
    error = "the font \"" + set->files[0] + "\" has no width";
    return nullptr;
  }
  return (found[family] = std::move(set)).get();
}

}  // namespace pdf
