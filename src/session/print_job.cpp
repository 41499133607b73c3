// Print jobs in either form, on top of the platform printer.
#include "session/print_job.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_names.h"
#include "platform/file_uses.h"
#include "platform/pc.h"
#include "platform/scratch_file.h"

namespace session {
namespace {

struct PrintJobState {
  PrintSettings settings;
  int filesWritten = 0;  // PDF files of this run, for the next file's number

  // The job open now.
  bool open = false;
  bool pdf = false;
  std::string raw;  // a raw job's bytes not yet sent
  // Where the renderer writes: an unlinked file of this process's, whose
  // whole document is then handed to the platform printer (a command, a
  // device, a named pipe, the memory), or a stream into `file`.
  std::FILE* temp = nullptr;
  platform::DosFile file;  // a PDF file, written atomically
  std::string finalName;   // the PDF file's name, or empty when none is written
  pdf::JobRenderer renderer;
};

PrintJobState& Jobs() {
  static PrintJobState state;
  return state;
}

bool EndsWithPdf(const std::string& name) {
  return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

// Ends the PDF job without sending or keeping anything.
void Discard(PrintJobState& jobs) {
  if (jobs.temp != nullptr) std::fclose(jobs.temp);
  jobs.temp = nullptr;
  jobs.file.Abandon();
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

// The renderer's stream into an atomic DOS file, so that every byte of a
// PDF file goes through the file layer.
ssize_t WriteToDosFile(void* cookie, const char* bytes, size_t size) {
  auto* file = static_cast<platform::DosFile*>(cookie);
  return file->Write(std::string_view(bytes, size)) ? static_cast<ssize_t>(size) : -1;
}

std::FILE* StreamInto(platform::DosFile& file) {
  const cookie_io_functions_t io = {nullptr, WriteToDosFile, nullptr, nullptr};
  return ::fopencookie(&file, "wb", io);
}

// What a PDF job finds under a file name, judged as the printer judges
// it: in a directory clerks share, a link another clerk put under the name
// would have the job write wherever that clerk chose, with this user's
// rights. `path` gets the file to write (for a link, the file it names).
enum class PdfTarget { File, Device, Refused };
PdfTarget LookAtPdfName(const std::string& name, std::string& path, std::string& reason) {
  reason = platform::FileUseProblem(platform::FileUse::Printer, name, &path);
  if (!reason.empty()) return PdfTarget::Refused;
  // A device or a named pipe takes the bytes as a printer does; a file is
  // written whole.
  return platform::NotARegularFile(path).empty() ? PdfTarget::File : PdfTarget::Device;
}

// Hands a whole PDF to the platform printer (a command, a device, a named
// pipe or the memory).
bool SendDocument(std::FILE* document, std::string& error) {
  std::rewind(document);
  if (!platform::PrinterOpen(error)) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, document)) > 0) {
    if (!platform::PrinterWrite(std::string_view(buffer, n))) break;
  }
  if (std::ferror(document)) {
    // The job fails for the document that could not be read; that is the
    // reason to give, whatever the close says.
    std::string ignored;
    (void)platform::PrinterClose(ignored);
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
  jobs.finalName.clear();
  std::string path, reason;
  if (!dest.empty() && dest[0] != '|') {
    // Every job goes into a device or a named pipe; files are numbered,
    // and a device under a numbered name is no file to write.
    PdfTarget target = LookAtPdfName(dest, path, reason);
    std::string name = dest;
    if (target == PdfTarget::File) {
      name = NumberedFileName(dest, jobs.filesWritten + 1);
      target = LookAtPdfName(name, path, reason);
      if (target == PdfTarget::Device) {
        target = PdfTarget::Refused;
        reason = platform::DosCannotReplace(path);
      }
    }
    if (target == PdfTarget::Refused) {
      error = "cannot write PDF file \"" + name + "\": " + reason;
      return false;
    }
    if (target == PdfTarget::File) jobs.finalName = name;
  }
  if (!jobs.finalName.empty()) {
    // What a job of an earlier run left when it was killed goes first.
    std::string dir, base;
    platform::SplitPath(path, dir, base);
    platform::DosRemoveStaleTemporaries(dir);
    if (!jobs.file.OpenWrite(path, platform::DosMode::Binary, /*atomic=*/true)) {
      error = "cannot write PDF file \"" + jobs.finalName + "\": " + jobs.file.Error();
      return false;
    }
    jobs.temp = StreamInto(jobs.file);
    if (jobs.temp == nullptr) {
      error = std::string("cannot print: ") + std::strerror(errno);
      Discard(jobs);
      return false;
    }
  } else {
    jobs.temp = platform::DosScratchFile(reason);
    if (jobs.temp == nullptr) {
      error = "cannot print: " + reason;
      Discard(jobs);
      return false;
    }
  }
  pdf::RenderSettings render = jobs.settings.render;
  render.title = pdf::Utf8FromCp437(title);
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
  const bool pages = jobs.renderer.pages() > 0;
  if (jobs.finalName.empty()) {
    if (ok && std::fflush(jobs.temp) != 0) {
      ok = false;
      reason = std::strerror(errno);
    }
    if (!ok) error = "cannot print: " + reason;
    if (ok && pages) ok = SendDocument(jobs.temp, error);
    Discard(jobs);
    return ok;
  }
  // The stream's last bytes go into the file; the file is renamed into place
  // only when whole.
  const bool flushed = std::fclose(jobs.temp) == 0;
  jobs.temp = nullptr;
  if (ok && !flushed) {
    ok = false;
    reason = jobs.file.Error();
  }
  if (ok && pages) {
    if (jobs.file.Close()) {
      ++jobs.filesWritten;
    } else {
      ok = false;
      reason = jobs.file.Error();
    }
  }
  if (!ok) error = "cannot write PDF file \"" + jobs.finalName + "\": " + reason;
  Discard(jobs);
  return ok;
}

}  // namespace session
