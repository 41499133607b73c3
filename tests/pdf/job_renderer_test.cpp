// A job rendered to PDF: what the document holds, and the ways it fails.
#include "pdf/job_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "pdf/pdf_libraries.h"

namespace {

namespace fs = std::filesystem;

// Returns the whole stream from its start and leaves it open for the caller to close. The rewind
// is also what allows reading from a stream that was just written.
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
  // The process id keeps test programs running side by side apart. Calls within one process share
  // the name, so they must not overlap.
  const fs::path file =
      fs::temp_directory_path() / ("vorn_pdf_render_" + std::to_string(::getpid()) + ".pdf");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  std::fclose(f);
  std::string out;
  // True when the command starts with pdftotext, which needs "-" as its output name to print to
  // standard output; pdfinfo and pdffonts print there anyway.
  const bool text = tool.rfind("pdftotext", 0) == 0;
  std::FILE* p = ::popen((tool + " " + file.string() + (text ? " -" : "") + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  ::pclose(p);
  // Only after pclose, which waits for the tool to finish reading the file.
  fs::remove(file);
  return out;
}

// The value of one "Name:   value" line of pdfinfo.
std::string InfoField(std::string info, const std::string& name) {
  // With a newline in front, the first line can match too, and a name is found only at the start
  // of a line.
  info.insert(0, "\n");
  const size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return "";
  // The 2 covers the newline and the colon: for "\nPages:   2" found at 0, the search for the
  // value starts at 5 + 2 = 7.
  const size_t start = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

TEST(JobRenderer, PagesOfRealText) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  pdf::JobRenderer renderer;
  pdf::RenderSettings settings;
  settings.paper = "a4";
  // Not plain ASCII, so the check on pdfinfo's Title also covers how the title is encoded.
  settings.title = "Übung";
  std::string error;
  ASSERT_TRUE(renderer.Begin(out, settings, error)) << error;
  // The literals are split after \x1b because E, F and the 4 and 5 below are hex digits and would
  // be read as part of the escape.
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
  // pdftotext ends each page with a form feed, so this also shows that the job's last \f adds no
  // third page and that a change of face within a line leaves no extra gap.
  EXPECT_EQ(Tool("pdftotext -layout", pdf), "╔═╗ Café bold\n\fsecond page\n\f");
  const std::string info = Tool("pdfinfo", pdf);
  EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
  EXPECT_EQ(InfoField(info, "Title"), "Übung") << info;
  const std::string fonts = Tool("pdffonts", pdf);
  // The plus sign ends the tag that marks an embedded subset of a font. The space after the name
  // stops the regular face from being matched by the bold or oblique one.
  for (const char* face :
       {"+DejaVuSansMono ", "+DejaVuSansMono-Bold ", "+DejaVuSansMono-Oblique "}) {
    EXPECT_NE(fonts.find(face), std::string::npos) << face << "\n" << fonts;
  }
}

// Coordinates are in points, with y growing downwards from the top of the page.
struct Box {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of the first page as pdftotext -bbox finds them drawn.
std::vector<Box> WordBoxes(const std::string& pdf) {
  const std::string html = Tool("pdftotext -bbox -f 1 -l 1", pdf);
  // The numbers and the word are taken straight from the markup, without undoing HTML escapes; the
  // W, L and R words used here contain none.
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Box> boxes;
  for (std::sregex_iterator i(html.begin(), html.end(), word), end; i != end; ++i) {
    boxes.push_back(
        {std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4]), (*i)[5]});
  }
  return boxes;
}

// A full form (80 columns, 54 lines) on one page of every size, with at
// least 6 mm of the sheet left and right of what is drawn, the frame made
// smaller by one factor across and down where the sheet is narrow.
TEST(JobRenderer, TheFullFrameKeepsItsMarginsAndProportions) {
  constexpr double kSixMillimetres = 72 * 6 / 25.4;
  struct Sheet {
    const char* paper;
    double width;  // points
    double scale;
  };
  // The scales are the ones the layout's own frame test expects for these sheets, here measured on
  // the drawn page.
  for (const Sheet& sheet :
       {Sheet{"letter", 612, 1}, Sheet{"a4", 595.2756, 0.97441}, Sheet{"a5", 419.5276, 0.66929}}) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    pdf::JobRenderer renderer;
    pdf::RenderSettings settings;
    settings.paper = sheet.paper;
    std::string error;
    ASSERT_TRUE(renderer.Begin(out, settings, error)) << error;
    std::string job;
    for (int line = 1; line <= 54; ++line) {
      job += line == 1 ? std::string(80, 'W')
                       : "L" + std::to_string(line) + std::string(76, ' ') + "R";
      job += "\r\n";
    }
    renderer.Write(job + "\f");
    ASSERT_TRUE(renderer.End(error)) << error;
    EXPECT_EQ(renderer.pages(), 1) << sheet.paper;
    const std::string pdf = Slurp(out);
    std::fclose(out);
    const std::vector<Box> boxes = WordBoxes(pdf);
    // One word on the first line and two on each of the other 53, 107 in all. Fewer would mean
    // that text was lost or went to a second page.
    ASSERT_EQ(boxes.size(), 1u + 53 * 2) << sheet.paper;
    ASSERT_EQ(boxes[0].text, std::string(80, 'W')) << sheet.paper << ": the first line was cut";
    EXPECT_EQ(boxes.back().text, "R") << sheet.paper;
    double left = boxes[0].xMin, right = boxes[0].xMax;
    for (const Box& b : boxes) {
      left = std::min(left, b.xMin);
      right = std::max(right, b.xMax);
    }
    EXPECT_GE(left, kSixMillimetres - 0.01) << sheet.paper;
    EXPECT_LE(right, sheet.width - kSixMillimetres + 0.01) << sheet.paper;
    // 8 inches across at 10 characters per inch, 53 line steps of a sixth
    // of an inch down, both times the same factor.
    const double across = (boxes[0].xMax - boxes[0].xMin) / (8 * 72);
    // The last box but one is "L54". Taking the top edge of both words cancels the height of the
    // letters and leaves 53 line steps of 12 points.
    const double down = (boxes[boxes.size() - 2].yMin - boxes[0].yMin) / (53 * 12);
    EXPECT_NEAR(across, sheet.scale, 0.002) << sheet.paper;
    EXPECT_NEAR(down, sheet.scale, 0.002) << sheet.paper;
  }
}

TEST(JobRenderer, NoPagesWriteNothing) {
  std::FILE* out = std::tmpfile();
  pdf::JobRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Begin(out, pdf::RenderSettings{}, error)) << error;
  // Blanks, a line end and a printer reset leave nothing to draw. End still succeeds, and the file
  // does not even get a PDF header.
  renderer.Write("   \r\n\x1b@");
  ASSERT_TRUE(renderer.End(error)) << error;
  EXPECT_EQ(renderer.pages(), 0);
  EXPECT_EQ(Slurp(out), "");
  std::fclose(out);
}

TEST(JobRenderer, Failures) {
  // One renderer serves all three attempts, so a Begin that fails must leave it fit for another.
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
  // Without a buffer each write meets the full device at once, instead of waiting in memory until
  // the stream is closed. It has to be set before anything else is done with the stream.
  std::setvbuf(full, nullptr, _IONBF, 0);
  ASSERT_TRUE(renderer.Begin(full, pdf::RenderSettings{}, error)) << error;
  // Write reports nothing itself; the failure comes out at End.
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
    // The fault lasts for one failed load: the second Begin below succeeds with nothing reset in
    // between.
    pdf::InjectPdfLibraryFault(*soname);
    EXPECT_FALSE(renderer.Begin(out, pdf::RenderSettings{}, error));
    EXPECT_EQ(error.rfind(std::string("cannot load ") + *soname + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;
    // After a failed Begin the job is ignored and End returns true, so a caller has to take the
    // failure from Begin.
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
  // The third name must be a library that FindPaper loads, so reordering the list can break this
  // check. The fault works although jobs have already been rendered in this process.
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
    // A font lookup may settle for a substitute, so the file name is checked as well. The files
    // and glyphs lists share the face as index.
    EXPECT_NE(fonts->files[face].find("DejaVuSansMono"), std::string::npos) << fonts->files[face];
    for (int c = 32; c < 256; ++c) {
      if (c == 127) continue;
      EXPECT_NE(fonts->glyphs[face][c], 0u) << "face " << face << " character " << c;
    }
  }
}

TEST(Paper, FromTheEnvironmentOrByName) {
  const char* saved = std::getenv("PAPERSIZE");
  // Copied because setenv may invalidate the pointer from getenv. After this, saved only tells
  // whether the variable was set at all.
  const std::string before = saved != nullptr ? saved : "";
  ::setenv("PAPERSIZE", "letter", 1);
  pdf::Paper paper;
  std::string error;
  ASSERT_TRUE(pdf::FindPaper("", paper, error)) << error;
  EXPECT_EQ(paper.name, "letter");
  EXPECT_EQ(paper.width, 612);
  EXPECT_EQ(paper.height, 792);
  // PAPERSIZE still says letter, so a given name wins over it. Case does not matter, and the name
  // comes back in lower case.
  ASSERT_TRUE(pdf::FindPaper("A4", paper, error)) << error;
  EXPECT_EQ(paper.name, "a4");
  EXPECT_NEAR(paper.width, 595.28, 0.01);
  EXPECT_NEAR(paper.height, 841.89, 0.01);
  // A variable that was unset is removed again rather than left empty, so later tests see the
  // environment as it was.
  if (saved != nullptr)
    ::setenv("PAPERSIZE", before.c_str(), 1);
  else
    ::unsetenv("PAPERSIZE");
}

}  // namespace
