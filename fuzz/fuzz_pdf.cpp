// Fuzzes the PDF renderer of print jobs on control bytes: the control
// file's printer strings come from outside, so any bytes may reach it. The
// input is one job, fed in two writes split where its first byte says.
// Every page laid out must keep its runs inside the frame; one job in four is
// also drawn with cairo.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "pdf/job_layout.h"
#include "pdf/job_renderer.h"
#include "pdf/page.h"
#include "pdf/paper.h"

namespace {

// The frame the renderer lays A4 out in, so that both count the same pages.
const pdf::PageFrame& Frame() {
  static const pdf::PageFrame frame = [] {
    pdf::Paper a4;
    std::string error;
    if (!pdf::FindPaper("a4", a4, error)) __builtin_trap();
    return pdf::FrameForPaper(a4.width, a4.height);
  }();
  return frame;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckPage(const pdf::Page& page) {
  for (const pdf::TextRun& run : page.runs) {
    const int cells = static_cast<int>(run.text.size());
    Check(cells > 0 && run.cellWidth > 0);
    Check(run.x >= 0 && run.y >= 0);
    // A run starts inside the line, and ends inside it unless its one
    // character is wider than the whole line.
    Check(run.x < Frame().width || run.x == 0);
    Check(run.x + cells * run.cellWidth <= Frame().width || cells == 1);
    Check(run.y + pdf::kLineUnits <= Frame().height || run.y == 0);
    for (char c : run.text) Check(static_cast<uint8_t>(c) >= 32 && c != 127);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view job(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t split = data[0] % (job.size() + 1);

  pdf::JobLayout layout(Frame(), CheckPage);
  layout.Feed(job.substr(0, split));
  layout.Feed(job.substr(split));
  layout.Finish();

  if (data[0] % 4 == 0) {
    static std::FILE* sink = std::fopen("/dev/null", "wb");
    pdf::JobRenderer renderer;
    pdf::RenderSettings settings;
    settings.paper = "a4";
    std::string error;
    Check(renderer.Begin(sink, settings, error));
    renderer.Write(job);
    Check(renderer.End(error));
    Check(renderer.pages() == layout.pagesSent());
  }
  return 0;
}
