// Print jobs in raw or PDF form: the format chosen for a destination, the
// names of a run's PDF files, and PDF jobs handed to the platform printer.
#include "app/print_job.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/files.h"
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

// A raw job to a file holds its forms and writes them a chunk at a time:
// every byte arrives, in order, and nothing is lost at the close.
TEST(PrintJob, RawBytesGoOutInChunksAndWhole) {
  test::StartHeadless();
  app::ResetPrintJobs();
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("job"));
  platform::SetPrinterDestination(scratch.PathOf("lpt"));
  auto written = [&] { return scratch.Read("lpt"); };
  std::string error;
  ASSERT_TRUE(app::OpenPrintJob("Title", error)) << error;
  std::string sent;
  for (int form = 0; written().empty(); ++form) {
    const std::string bytes(9000 + form, static_cast<char>('a' + form % 26));
    ASSERT_TRUE(app::WritePrintJob(bytes));
    sent += bytes;
    ASSERT_LE(sent.size(), app::kRawJobChunk + 20000) << "held past a chunk";
  }
  EXPECT_EQ(written(), sent);  // the first chunk, whole
  for (int form = 0; form < 50; ++form) {
    std::string* held = app::RawPrintJobBytes();
    ASSERT_NE(held, nullptr);
    const size_t at = held->size();
    held->append(7777, static_cast<char>('A' + form % 26));
    sent += held->substr(at);
    ASSERT_TRUE(app::WritePrintJob({}));
  }
  ASSERT_TRUE(app::ClosePrintJob(error)) << error;
  EXPECT_EQ(written(), sent);
  EXPECT_EQ(app::RawPrintJobBytes(), nullptr);

  // A destination that fails on the way: the job says so at its close.
  platform::SetPrinterDestination("|exit 0");
  ASSERT_TRUE(app::OpenPrintJob("Title", error)) << error;
  ::usleep(100000);
  bool refused = false;
  for (int form = 0; form < 100 && !refused; ++form) refused = !app::WritePrintJob(sent);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(app::ClosePrintJob(error));
  EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
  platform::SetPrinterDestination("");
}

}  // namespace
