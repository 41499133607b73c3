// The PDF libraries (cairo with its fonts, fontconfig, libpaper) are loaded
// when the program first uses them, not when it starts: linked in, they and
// the two dozen libraries they bring cost the dynamic loader more than the
// rest of start-up together, at every start, for a program that may never
// print a PDF. Each function the renderer calls is defined here and calls the
// real one, which LoadPdfLibraries looked up. The compiler checks every
// definition against the library's own header.
#include <dlfcn.h>
#include <paper.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "cairo-ft.h"
#include "cairo-pdf.h"
#include "cairo.h"
#include "fontconfig/fontconfig.h"
#include "pdf/pdf_libraries.h"

namespace {

enum Library { Cairo, Fontconfig, Paper, kLibraries };
constexpr const char* kSonames[kLibraries + 1] = {VORN_CAIRO_SONAME, VORN_FONTCONFIG_SONAME,
                                                  VORN_PAPER_SONAME, nullptr};

// One function of a library and where its address goes once it is found.
struct LazyFunction {
  Library library;
  const char* name;
  void** real;
};
std::vector<LazyFunction>& Functions() {
  static std::vector<LazyFunction> functions;
  return functions;
}
struct Listed {
  Listed(Library library, const char* name, void** real) {
    Functions().push_back({library, name, real});
  }
};

bool gLoaded = false;
std::string gInjectedMissing;

}  // namespace

namespace pdf {

const char* const* PdfLibrarySonames() {
  return kSonames;
}

void InjectPdfLibraryFault(const std::string& soname) {
  gInjectedMissing = soname;
}

platform::Status LoadPdfLibraries() {
  const std::string missing = std::move(gInjectedMissing);
  gInjectedMissing.clear();
  if (gLoaded && missing.empty()) return {};
  std::array<void*, kLibraries> libraries{};
  for (int i = 0; i < kLibraries; ++i) {
    // An injected fault opens a name no library has, so the failure and its
    // words are the loader's own.
    const std::string soname = kSonames[i];
    const std::string opened = soname == missing ? "vorn-missing-" + soname : soname;
    libraries[i] = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (libraries[i] == nullptr) {
      const char* why = ::dlerror();
      return platform::Status::Error("cannot load " + soname + ": " + (why ? why : "not found"));
    }
  }
  // Every address is found before any is kept: a library of another version
  // that lacks one leaves the functions as they were.
  std::vector<void*> found;
  for (const LazyFunction& function : Functions()) {
    void* address = ::dlsym(libraries[function.library], function.name);
    if (address == nullptr) {
      return platform::Status::Error(std::string("the PDF libraries lack ") + function.name);
    }
    found.push_back(address);
  }
  for (size_t i = 0; i < found.size(); ++i) *Functions()[i].real = found[i];
  gLoaded = true;
  return {};
}

}  // namespace pdf

// One function: its library, return type, name, parameters and the names of
// its arguments. LoadPdfLibraries has found it before any caller gets here.
#define VORN_LAZY(library, ret, name, params, args)                                       \
  static_assert(std::is_same_v<decltype(&name), ret(*) params>, #name " does not match"); \
  namespace {                                                                             \
  void* real_##name = nullptr;                                                            \
  const Listed listed_##name(library, #name, &real_##name);                               \
  }                                                                                       \
  extern "C" ret name params {                                                            \
    return reinterpret_cast<ret(*) params>(real_##name) args;                             \
  }

// Here the macro checks that the header declares cairo_create as cairo_t*(cairo_surface_t*), then
// defines it: the first call sets real to Find(Cairo(), "cairo_create"), and each call returns
// real(target). Parameters and arguments are in parentheses so that their commas stay within one
// macro argument; a function without any takes (void) and (). The check covers the types, not the
// order of the last list: swapping sx and sy in cairo_matrix_init_scale would still compile.
VORN_LAZY(Cairo, cairo_t*, cairo_create, (cairo_surface_t * target), (target))
VORN_LAZY(Cairo, void, cairo_destroy, (cairo_t * cr), (cr))
VORN_LAZY(Cairo, void, cairo_fill, (cairo_t * cr), (cr))
VORN_LAZY(Cairo, void, cairo_rectangle, (cairo_t * cr, double x, double y, double w, double h),
          (cr, x, y, w, h))
VORN_LAZY(Cairo, void, cairo_show_page, (cairo_t * cr), (cr))
VORN_LAZY(Cairo, void, cairo_show_glyphs, (cairo_t * cr, const cairo_glyph_t* glyphs, int n),
          (cr, glyphs, n))
VORN_LAZY(Cairo, void, cairo_set_scaled_font,
          (cairo_t * cr, const cairo_scaled_font_t* scaled_font), (cr, scaled_font))
VORN_LAZY(Cairo, cairo_status_t, cairo_status, (cairo_t * cr), (cr))
VORN_LAZY(Cairo, const char*, cairo_status_to_string, (cairo_status_t status), (status))
VORN_LAZY(Cairo, void, cairo_matrix_init_identity, (cairo_matrix_t * matrix), (matrix))
VORN_LAZY(Cairo, void, cairo_matrix_init_scale, (cairo_matrix_t * matrix, double sx, double sy),
          (matrix, sx, sy))
VORN_LAZY(Cairo, void, cairo_font_face_destroy, (cairo_font_face_t * font_face), (font_face))
VORN_LAZY(Cairo, cairo_status_t, cairo_font_face_status, (cairo_font_face_t * font_face),
          (font_face))
VORN_LAZY(Cairo, cairo_font_options_t*, cairo_font_options_create, (void), ())
VORN_LAZY(Cairo, void, cairo_font_options_destroy, (cairo_font_options_t * options), (options))
VORN_LAZY(Cairo, void, cairo_font_options_set_hint_metrics,
          (cairo_font_options_t * options, cairo_hint_metrics_t hint_metrics),
          (options, hint_metrics))
VORN_LAZY(Cairo, void, cairo_font_options_set_hint_style,
          (cairo_font_options_t * options, cairo_hint_style_t hint_style), (options, hint_style))
VORN_LAZY(Cairo, cairo_font_face_t*, cairo_ft_font_face_create_for_pattern, (FcPattern * pattern),
          (pattern))
VORN_LAZY(Cairo, void, cairo_glyph_free, (cairo_glyph_t * glyphs), (glyphs))
VORN_LAZY(Cairo, cairo_scaled_font_t*, cairo_scaled_font_create,
          (cairo_font_face_t * font_face, const cairo_matrix_t* font_matrix,
           const cairo_matrix_t* ctm, const cairo_font_options_t* options),
          (font_face, font_matrix, ctm, options))
VORN_LAZY(Cairo, void, cairo_scaled_font_destroy, (cairo_scaled_font_t * scaled_font),
          (scaled_font))
VORN_LAZY(Cairo, void, cairo_scaled_font_text_extents,
          (cairo_scaled_font_t * scaled_font, const char* utf8, cairo_text_extents_t* extents),
          (scaled_font, utf8, extents))
VORN_LAZY(Cairo, cairo_status_t, cairo_scaled_font_text_to_glyphs,
          (cairo_scaled_font_t * scaled_font, double x, double y, const char* utf8, int utf8_len,
           cairo_glyph_t** glyphs, int* num_glyphs, cairo_text_cluster_t** clusters,
           int* num_clusters, cairo_text_cluster_flags_t* cluster_flags),
          (scaled_font, x, y, utf8, utf8_len, glyphs, num_glyphs, clusters, num_clusters,
           cluster_flags))
VORN_LAZY(Cairo, cairo_surface_t*, cairo_pdf_surface_create_for_stream,
          (cairo_write_func_t write_func, void* closure, double width, double height),
          (write_func, closure, width, height))
VORN_LAZY(Cairo, void, cairo_pdf_surface_set_metadata,
          (cairo_surface_t * surface, cairo_pdf_metadata_t metadata, const char* utf8),
          (surface, metadata, utf8))
VORN_LAZY(Cairo, void, cairo_surface_destroy, (cairo_surface_t * surface), (surface))
VORN_LAZY(Cairo, void, cairo_surface_finish, (cairo_surface_t * surface), (surface))
VORN_LAZY(Cairo, cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface))

VORN_LAZY(Fontconfig, FcBool, FcConfigSubstitute,
          (FcConfig * config, FcPattern* p, FcMatchKind kind), (config, p, kind))
VORN_LAZY(Fontconfig, void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
VORN_LAZY(Fontconfig, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
          (config, p, result))
VORN_LAZY(Fontconfig, FcBool, FcPatternAddBool, (FcPattern * p, const char* object, FcBool b),
          (p, object, b))
VORN_LAZY(Fontconfig, FcBool, FcPatternAddInteger, (FcPattern * p, const char* object, int i),
          (p, object, i))
VORN_LAZY(Fontconfig, FcBool, FcPatternAddString,
          (FcPattern * p, const char* object, const FcChar8* s), (p, object, s))
VORN_LAZY(Fontconfig, FcPattern*, FcPatternCreate, (void), ())
VORN_LAZY(Fontconfig, void, FcPatternDestroy, (FcPattern * p), (p))
VORN_LAZY(Fontconfig, FcResult, FcPatternGetString,
          (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))

VORN_LAZY(Paper, int, paperinit, (void), ())
VORN_LAZY(Paper, int, paperdone, (void), ())
VORN_LAZY(Paper, const char*, papername, (const struct paper* spaper), (spaper))
VORN_LAZY(Paper, double, paperpswidth, (const struct paper* spaper), (spaper))
VORN_LAZY(Paper, double, paperpsheight, (const struct paper* spaper), (spaper))
VORN_LAZY(Paper, const char*, defaultpapername, (void), ())
VORN_LAZY(Paper, char*, systempapername, (void), ())
VORN_LAZY(Paper, const struct paper*, paperinfo, (const char* name), (name))
