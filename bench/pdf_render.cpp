// Renders one printer job (the raw bytes of a print command, as
// --print-format=raw writes them) to a PDF file, as the program does when it
// prints to PDF; for timing the renderer against other converters.
//
//   vorn_pdf_render [--paper=NAME] JOB OUT.pdf
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "pdf/job_renderer.h"

int main(int argc, char** argv) {
  pdf::RenderSettings settings;
  int arg = 1;
  if (arg < argc && std::strncmp(argv[arg], "--paper=", 8) == 0) settings.paper = argv[arg++] + 8;
  if (argc - arg != 2) {
    std::fprintf(stderr, "usage: vorn_pdf_render [--paper=NAME] JOB OUT.pdf\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[arg], "rb");
  std::FILE* out = std::fopen(argv[arg + 1], "wb");
  if (in == nullptr || out == nullptr) {
    std::perror(in == nullptr ? argv[arg] : argv[arg + 1]);
    return 1;
  }
  pdf::JobRenderer renderer;
  std::string error;
  if (!renderer.Begin(out, settings, error)) {
    std::fprintf(stderr, "vorn_pdf_render: %s\n", error.c_str());
    return 1;
  }
  // The job arrives in pieces, as a print command writes it form by form.
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) renderer.Write({buffer, n});
  std::fclose(in);
  const bool ok = renderer.End(error);
  if (std::fclose(out) != 0 || !ok) {
    std::fprintf(stderr, "vorn_pdf_render: %s\n", ok ? std::strerror(errno) : error.c_str());
    return 1;
  }
  std::printf("%d\n", renderer.pages());
  return 0;
}
