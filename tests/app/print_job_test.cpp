// Print jobs in raw or PDF form: the format chosen for a destination, the
// names of a run's PDF files, and PDF jobs handed to the platform printer.
#include "app/print_job.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

TEST(PrintJob, DefaultFormat) {
  struct Case {
    const char* destination;
    bool given;
    app::PrintFormat format;
  };
  const Case cases[] = {
      {"|lp", false, app::PrintFormat::Pdf},  // the spooler found on the PATH
      {"vornforms.prn", false, app::PrintFormat::Raw},
      {"|lp", true, app::PrintFormat::Raw},  // a command the user names
      {"out.pdf", true, app::PrintFormat::Pdf},
      {"Forms.PdF", true, app::PrintFormat::Pdf},
      {"out.prn", true, app::PrintFormat::Raw},
      {"pdf", true, app::PrintFormat::Raw},
      {"|cat >x.pdf", true, app::PrintFormat::Raw},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::DefaultPrintFormat(c.destination, c.given), c.format) << c.destination;
  }
}

TEST(PrintJob, NumberedFileNames) {
  struct Case {
    const char* file;
    int n;
    const char* name;
  };
  const Case cases[] = {
      {"out.pdf", 1, "out.pdf"}, {"out.pdf", 2, "out-2.pdf"},       {"a.b.PDF", 12, "a.b-12.PDF"},
      {"forms", 3, "forms-3"},   {"v1.2/forms", 2, "v1.2/forms-2"}, {"dir/.pdf", 2, "dir/.pdf-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::NumberedFileName(c.file, c.n), c.name) << c.file;
}

// To the in-memory printer (and so to a command), a PDF job goes whole, and
// a job of no pages sends nothing.
TEST(PrintJob, PdfToThePlatformPrinter) {
  test::StartHeadless();
  app::ResetPrintJobs();
  struct Reset {
    ~Reset() { app::ResetPrintJobs(); }
  } reset;
  app::PrintSettings settings;
  settings.format = app::PrintFormat::Pdf;
  app::SetPrintSettings(settings);
  std::string error;
  ASSERT_TRUE(app::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(app::WritePrintJob("\r\n\r\n"));
  ASSERT_TRUE(app::ClosePrintJob(error)) << error;
  EXPECT_EQ(platform::PrinterBytes(), "");

  ASSERT_TRUE(app::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(app::WritePrintJob("Name: Smith\r\n\f"));
  EXPECT_EQ(platform::PrinterBytes(), "");  // nothing before the job is whole
  ASSERT_TRUE(app::ClosePrintJob(error)) << error;
  const std::string& bytes = platform::PrinterBytes();
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

  // Raw, the bytes as they are.
  app::SetPrintSettings(app::PrintSettings{});
  ASSERT_TRUE(app::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(app::WritePrintJob("raw\f"));
  ASSERT_TRUE(app::ClosePrintJob(error)) << error;
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "raw\f");
}

}  // namespace
