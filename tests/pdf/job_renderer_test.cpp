// A job rendered to PDF: what the document holds, and the ways it fails.
#include "pdf/job_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pdf/pdf_libraries.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(std::FILE* f) {
  std::string bytes;
  std::rewind(f);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  return bytes;
}

// The output of a poppler tool run on `pdf` ("pdftotext FILE -" for
// pdftotext), with its errors.
std::string Tool(const std::string& tool, const std::string& pdf) {
  const fs::path file =
      fs::temp_directory_path() / ("vorn_pdf_render_" + std::to_string(::getpid()) + ".pdf");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  std::string out;
  const bool text = tool.rfind("pdftotext", 0) == 0;
  std::FILE* p = ::popen((tool + " " + file.string() + (text ? " -" : "") + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  ::pclose(p);
  fs::remove(file);
  return out;
}

// The value of one "Name:   value" line of pdfinfo.
std::string InfoField(std::string info, const std::string& name) {
  info.insert(0, "\n");
  const size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return "";
  const size_t start = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

TEST(JobRenderer, PagesOfRealText) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  pdf::JobRenderer renderer;
  pdf::RenderSettings settings;
  settings.paper = "a4";
  settings.title = "Übung";
  std::string error;
  ASSERT_TRUE(renderer.Begin(out, settings, error)) << error;
  renderer.Write(
      "\xc9\xcd\xbb Caf\x82 \x1b"
      "E"
      "bold\x1b"
      "F\r\n\f");
  renderer.Write(
      "\x1b"
      "4second\x1b"
      "5 page\r\n\f");
  ASSERT_TRUE(renderer.End(error)) << error;
  EXPECT_EQ(renderer.pages(), 2);
  const std::string pdf = Slurp(out);
  std::fclose(out);
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(Tool("pdftotext -layout", pdf), "╔═╗ Café bold\n\fsecond page\n\f");
  const std::string info = Tool("pdfinfo", pdf);
  EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
  EXPECT_EQ(InfoField(info, "Title"), "Übung") << info;
  const std::string fonts = Tool("pdffonts", pdf);
  for (const char* face :
       {"+DejaVuSansMono ", "+DejaVuSansMono-Bold ", "+DejaVuSansMono-Oblique "}) {
    EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
  }
}

TEST(JobRenderer, NoPagesWriteNothing) {
  std::FILE* out = std::tmpfile();
  pdf::JobRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Begin(out, pdf::RenderSettings{}, error)) << error;
  renderer.Write("   \r\n\x1b@");
  ASSERT_TRUE(renderer.End(error)) << error;
  EXPECT_EQ(renderer.pages(), 0);
  EXPECT_EQ(Slurp(out), "");
  std::fclose(out);
}

TEST(JobRenderer, Failures) {
  pdf::JobRenderer renderer;
  std::string error;
  pdf::RenderSettings noFont;
  noFont.fontFamily = "No Such Family Anywhere";
  EXPECT_FALSE(renderer.Begin(stdout, noFont, error));
  EXPECT_EQ(error, "no font of the family \"No Such Family Anywhere\" is installed");

  pdf::RenderSettings noPaper;
  noPaper.paper = "quarto-ish";
  EXPECT_FALSE(renderer.Begin(stdout, noPaper, error));
  EXPECT_EQ(error, "unknown paper size \"quarto-ish\"");

  // A full disk: every write fails.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  ASSERT_TRUE(renderer.Begin(full, pdf::RenderSettings{}, error)) << error;
  renderer.Write("text\f");
  EXPECT_FALSE(renderer.End(error));
  EXPECT_EQ(error, "No space left on device");
  std::fclose(full);
}

// A system without one of the libraries: the job fails with the loader's
// reason and writes nothing, the program goes on, and once the library is
// there again the next job finds it.
TEST(JobRenderer, MissingLibraryFailsTheJob) {
  for (const char* const* soname = pdf::PdfLibrarySonames(); *soname != nullptr; ++soname) {
    SCOPED_TRACE(*soname);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    pdf::JobRenderer renderer;
    std::string error;
    pdf::InjectPdfLibraryFault(*soname);
    EXPECT_FALSE(renderer.Begin(out, pdf::RenderSettings{}, error));
    EXPECT_EQ(error.rfind(std::string("cannot load ") + *soname + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;
    renderer.Write("text\f");
    EXPECT_TRUE(renderer.End(error));
    EXPECT_EQ(Slurp(out), "");

    ASSERT_TRUE(renderer.Begin(out, pdf::RenderSettings{}, error)) << error;
    renderer.Write("text\f");
    ASSERT_TRUE(renderer.End(error)) << error;
    EXPECT_EQ(renderer.pages(), 1);
    std::fclose(out);
  }
  pdf::Paper paper;
  std::string error;
  pdf::InjectPdfLibraryFault(pdf::PdfLibrarySonames()[2]);
  EXPECT_FALSE(pdf::FindPaper("a4", paper, error));
  EXPECT_EQ(error.rfind("cannot load ", 0), 0u) << error;
}

// Each face of the print font draws every character of the code page.
TEST(Fonts, EveryCharacterHasAGlyph) {
  std::string error;
  const pdf::FontSet* fonts = pdf::FindFonts(pdf::kFontFamily, error);
  ASSERT_NE(fonts, nullptr) << error;
  EXPECT_NEAR(fonts->advance, 0.602, 0.001);
  for (size_t face = 0; face < fonts->glyphs.size(); ++face) {
    EXPECT_NE(fonts->files[face].find("DejaVuSansMono"), std::string::npos) << fonts->files[face];
    for (int c = 32; c < 256; ++c) {
      if (c == 127) continue;
      EXPECT_NE(fonts->glyphs[face][c], 0u) << "face " << face << " character " << c;
    }
  }
}

TEST(Paper, FromTheEnvironmentOrByName) {
  const char* saved = std::getenv("PAPERSIZE");
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("PAPERSIZE", "letter", 1);
  pdf::Paper paper;
  std::string error;
  ASSERT_TRUE(pdf::FindPaper("", paper, error)) << error;
  EXPECT_EQ(paper.name, "letter");
  EXPECT_EQ(paper.width, 612);
  EXPECT_EQ(paper.height, 792);
  ASSERT_TRUE(pdf::FindPaper("A4", paper, error)) << error;
  EXPECT_EQ(paper.name, "a4");
  EXPECT_NEAR(paper.width, 595.28, 0.01);
  EXPECT_NEAR(paper.height, 841.89, 0.01);
  if (saved != nullptr)
    ::setenv("PAPERSIZE", before.c_str(), 1);
  else
    ::unsetenv("PAPERSIZE");
}

}  // namespace
