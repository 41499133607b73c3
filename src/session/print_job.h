// Where the job of one print command goes, and in what form: the printer
// bytes as the forms are merged (for a printer that speaks the dot-matrix
// printer language on a raw queue, a file or a command), or those bytes
// rendered as a PDF document (for any CUPS queue, or a file to keep or
// mail). The destination itself is the platform printer's (--printer).
#pragma once

#include <string>
#include <string_view>

#include "pdf/job_renderer.h"

namespace session {

enum class PrintFormat { Raw, Pdf };

struct PrintSettings {
  PrintFormat format = PrintFormat::Raw;
  pdf::RenderSettings render;  // paper and font of PDF output
};

void SetPrintSettings(const PrintSettings& settings);
const PrintSettings& CurrentPrintSettings();
// Forgets the settings and the PDF files written so far (for tests).
void ResetPrintJobs();

// The format when --print-format is not given: PDF for a destination whose
// name ends in ".pdf" (in any case) and for the default destination when it
// is the lp spooler; raw for other files and for commands the user names.
PrintFormat DefaultPrintFormat(const std::string& destination, bool destinationGiven);

// The name of the n-th PDF file (from 1) a run writes to the file
// destination FILE: FILE itself, then FILE with "-2", "-3" ... put before
// its extension (out.pdf, out-2.pdf, out-3.pdf).
std::string NumberedFileName(const std::string& file, int n);

// One print command's job, as the platform printer's: false with a reason
// naming the cause when it cannot be opened or did not get through. A PDF
// file is written as Save writes a response file (a private temporary
// beside it, renamed when whole; only a regular file this user may write is
// replaced), so a failed job leaves nothing under its name; a link is
// followed only when this user or the system made it. A device or a named
// pipe, and a command, get the PDF written into them once it is whole. A
// job of no pages sends nothing. `title` (code page 437) is the PDF
// document's title.
//
// A raw job collects its bytes and sends them in pieces of kRawJobChunk
// bytes and at the close: a few large writes cost the system far less than
// a write per form. Bytes given a piece's worth or more at once go out as
// they are, after those collected before them. WritePrintJob is false once the destination has
// failed or the job was cancelled; ClosePrintJob says why.
constexpr size_t kRawJobChunk = 256 * 1024;
bool OpenPrintJob(const std::string& title, std::string& error);
bool WritePrintJob(std::string_view bytes);
bool ClosePrintJob(std::string& error);
// The bytes of the open raw job not yet sent, for a caller that builds its
// output in place: it appends to them, then calls WritePrintJob({}). Null
// when no raw job is open.
std::string* RawPrintJobBytes();

}  // namespace session
