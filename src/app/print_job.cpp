// Print jobs in either form, on top of the platform printer.
#include "app/print_job.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc.h"

namespace app {
namespace {

struct PrintJobState {
  PrintSettings settings;
  int filesWritten = 0;  // PDF files of this run, for the next file's number

  // The job open now.
  bool open = false;
  bool pdf = false;
  std::string raw;  // a raw job's bytes not yet sent
  std::FILE* temp = nullptr;
  std::string tempName;   // beside the file it becomes; empty when already unlinked
  std::string finalName;  // the PDF file, or empty for a command or the memory
  pdf::JobRenderer renderer;
};

PrintJobState& Jobs() {
  static PrintJobState state;
  return state;
}

bool EndsWithPdf(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

// Ends the PDF job without sending anything.
void Discard(PrintJobState& jobs) {
  if (jobs.temp != nullptr) std::fclose(jobs.temp);
  jobs.temp = nullptr;
  if (!jobs.tempName.empty()) ::unlink(jobs.tempName.c_str());
  jobs.tempName.clear();
  jobs.raw.clear();
  jobs.open = false;
}

// Sends the raw bytes collected so far: all of them, or a full chunk.
bool SendRaw(PrintJobState& jobs, bool all) {
  if (jobs.raw.empty() || (!all && jobs.raw.size() < kRawJobChunk)) return true;
  const bool sent = platform::PrinterWrite(jobs.raw);
  jobs.raw.clear();
  return sent;
}

// A new file, only this process's: the temporary beside `final`, or an
// unlinked one in the temporary directory.
std::FILE* CreateTemporary(const std::string& final, std::string& name) {
  std::string pattern;
  if (!final.empty()) {
    pattern = final + ".XXXXXX";
  } else {
    const char* dir = std::getenv("TMPDIR");
    pattern = std::string(dir != nullptr && *dir ? dir : "/tmp") + "/vornforms-XXXXXX";
  }
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  name = buffer.data();
  if (final.empty()) {
    ::unlink(name.c_str());
    name.clear();
  } else {
    // mkstemp makes the file private; a document gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) {
    ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
  }
  return file;
}

// Hands a whole PDF to the platform printer (a command or the memory).
bool SendDocument(std::FILE* document, std::string& error) {
  std::rewind(document);
  if (!platform::PrinterOpen(error)) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, document)) > 0) {
    if (!platform::PrinterWrite(std::string_view(buffer, n))) break;
  }
  if (std::ferror(document)) {
    std::string ignored;
    platform::PrinterClose(ignored);
    error = std::string("cannot print: ") + std::strerror(errno);
    return false;
  }
  return platform::PrinterClose(error);
}

}  // namespace

void SetPrintSettings(const PrintSettings& settings) {
  Jobs().settings = settings;
}

const PrintSettings& CurrentPrintSettings() {
  return Jobs().settings;
}

void ResetPrintJobs() {
  Discard(Jobs());
  Jobs().settings = PrintSettings{};
  Jobs().filesWritten = 0;
}

PrintFormat DefaultPrintFormat(const std::string& destination, bool destinationGiven) {
  if (!destinationGiven && destination == "|lp") return PrintFormat::Pdf;
  if (!destination.empty() && destination[0] != '|' && EndsWithPdf(destination)) {
    return PrintFormat::Pdf;
  }
  return PrintFormat::Raw;
}

std::string NumberedFileName(const std::string& file, int n) {
  if (n <= 1) return file;
  const size_t slash = file.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = file.rfind('.');
  // A name's leading dot (a hidden file) starts no extension.
  const size_t at = dot != std::string::npos && dot > base ? dot : file.size();
  return file.substr(0, at) + "-" + std::to_string(n) + file.substr(at);
}

bool OpenPrintJob(const std::string& title, std::string& error) {
  PrintJobState& jobs = Jobs();
  Discard(jobs);
  error.clear();
  jobs.pdf = jobs.settings.format == PrintFormat::Pdf;
  if (!jobs.pdf) {
    jobs.open = platform::PrinterOpen(error);
    return jobs.open;
  }
  const std::string& dest = platform::PrinterDestination();
  const bool toFile = !dest.empty() && dest[0] != '|';
  jobs.finalName = toFile ? NumberedFileName(dest, jobs.filesWritten + 1) : std::string();
  jobs.temp = CreateTemporary(jobs.finalName, jobs.tempName);
  if (jobs.temp == nullptr) {
    error = toFile ? "cannot write PDF file \"" + jobs.finalName + "\": " + std::strerror(errno)
                   : std::string("cannot print: ") + std::strerror(errno);
    return false;
  }
  pdf::RenderSettings render = jobs.settings.render;
  render.title = pdf::Utf8FromCp437(title);
  std::string reason;
  if (!jobs.renderer.Begin(jobs.temp, render, reason)) {
    Discard(jobs);
    error = "cannot print: " + reason;
    return false;
  }
  jobs.open = true;
  return true;
}

bool WritePrintJob(std::string_view bytes) {
  PrintJobState& jobs = Jobs();
  if (!jobs.open) return false;
  if (!jobs.pdf) {
    // A piece's worth or more goes out as it is, after what came before.
    if (bytes.size() >= kRawJobChunk) return SendRaw(jobs, true) && platform::PrinterWrite(bytes);
    jobs.raw.append(bytes);
    return SendRaw(jobs, false);
  }
  jobs.renderer.Write(bytes);
  return true;
}

std::string* RawPrintJobBytes() {
  PrintJobState& jobs = Jobs();
  return jobs.open && !jobs.pdf ? &jobs.raw : nullptr;
}

bool ClosePrintJob(std::string& error) {
  PrintJobState& jobs = Jobs();
  error.clear();
  if (!jobs.open) return true;
  jobs.open = false;
  if (!jobs.pdf) {
    // A failed write is the printer's to tell.
    SendRaw(jobs, true);
    return platform::PrinterClose(error);
  }

  std::string reason;
  bool ok = jobs.renderer.End(reason);
  if (ok && (std::fflush(jobs.temp) != 0 || ::fsync(::fileno(jobs.temp)) != 0)) {
    ok = false;
    reason = std::strerror(errno);
  }
  const bool pages = jobs.renderer.pages() > 0;
  if (jobs.finalName.empty()) {
    if (!ok) error = "cannot print: " + reason;
    if (ok && pages) ok = SendDocument(jobs.temp, error);
    Discard(jobs);
    return ok;
  }
  if (ok && pages) {
    const int closed = std::fclose(jobs.temp);
    jobs.temp = nullptr;
    if (closed != 0 || std::rename(jobs.tempName.c_str(), jobs.finalName.c_str()) != 0) {
      ok = false;
      reason = std::strerror(errno);
    } else {
      jobs.tempName.clear();
      ++jobs.filesWritten;
    }
  }
  if (!ok) error = "cannot write PDF file \"" + jobs.finalName + "\": " + reason;
  Discard(jobs);
  return ok;
}

}  // namespace app
