// Print jobs in raw or PDF form: the format chosen for a destination, the
// names of a run's PDF files, PDF jobs handed to the platform printer, and
// what a PDF job does with what it finds under a file's name.
#include "session/print_job.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/fault_sweep.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

TEST(PrintJob, DefaultFormat) {
  struct Case {
    const char* destination;
    bool given;
    session::PrintFormat format;
  };
  const Case cases[] = {
      {"|lp", false, session::PrintFormat::Pdf},  // the spooler found on the PATH
      {"vornforms.prn", false, session::PrintFormat::Raw},
      {"|lp", true, session::PrintFormat::Raw},  // a command the user names
      {"out.pdf", true, session::PrintFormat::Pdf},
      {"Forms.PdF", true, session::PrintFormat::Pdf},
      {"out.prn", true, session::PrintFormat::Raw},
      {"pdf", true, session::PrintFormat::Raw},
      {"|cat >x.pdf", true, session::PrintFormat::Raw},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(session::DefaultPrintFormat(c.destination, c.given), c.format) << c.destination;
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
  for (const Case& c : cases) EXPECT_EQ(session::NumberedFileName(c.file, c.n), c.name) << c.file;
}

// To the in-memory printer (and so to a command), a PDF job goes whole, and
// a job of no pages sends nothing.
TEST(PrintJob, PdfToThePlatformPrinter) {
  test::StartHeadless();
  session::ResetPrintJobs();
  struct Reset {
    ~Reset() { session::ResetPrintJobs(); }
  } reset;
  session::PrintSettings settings;
  settings.format = session::PrintFormat::Pdf;
  session::SetPrintSettings(settings);
  std::string error;
  ASSERT_TRUE(session::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(session::WritePrintJob("\r\n\r\n"));
  ASSERT_TRUE(session::ClosePrintJob(error)) << error;
  EXPECT_EQ(platform::PrinterBytes(), "");

  ASSERT_TRUE(session::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(session::WritePrintJob("Name: Smith\r\n\f"));
  EXPECT_EQ(platform::PrinterBytes(), "");  // nothing before the job is whole
  ASSERT_TRUE(session::ClosePrintJob(error)) << error;
  const std::string& bytes = platform::PrinterBytes();
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);

  // Raw, the bytes as they are.
  session::SetPrintSettings(session::PrintSettings{});
  ASSERT_TRUE(session::OpenPrintJob("Title", error)) << error;
  EXPECT_TRUE(session::WritePrintJob("raw\f"));
  ASSERT_TRUE(session::ClosePrintJob(error)) << error;
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "raw\f");
}

// A raw job to a file holds its forms and writes them a chunk at a time:
// every byte arrives, in order, and nothing is lost at the close.
TEST(PrintJob, RawBytesGoOutInChunksAndWhole) {
  test::StartHeadless();
  session::ResetPrintJobs();
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("job"));
  platform::SetPrinterDestination(scratch.PathOf("lpt"));
  auto written = [&] { return scratch.Read("lpt"); };
  std::string error;
  ASSERT_TRUE(session::OpenPrintJob("Title", error)) << error;
  std::string sent;
  for (int form = 0; written().empty(); ++form) {
    const std::string bytes(9000 + form, static_cast<char>('a' + form % 26));
    ASSERT_TRUE(session::WritePrintJob(bytes));
    sent += bytes;
    ASSERT_LE(sent.size(), session::kRawJobChunk + 20000) << "held past a chunk";
  }
  EXPECT_EQ(written(), sent);  // the first chunk, whole
  for (int form = 0; form < 50; ++form) {
    std::string* held = session::RawPrintJobBytes();
    ASSERT_NE(held, nullptr);
    const size_t at = held->size();
    held->append(7777, static_cast<char>('A' + form % 26));
    sent += held->substr(at);
    ASSERT_TRUE(session::WritePrintJob({}));
  }
  ASSERT_TRUE(session::ClosePrintJob(error)) << error;
  EXPECT_EQ(written(), sent);
  EXPECT_EQ(session::RawPrintJobBytes(), nullptr);

  // A destination that fails on the way: the job says so at its close.
  platform::SetPrinterDestination("|exit 0");
  ASSERT_TRUE(session::OpenPrintJob("Title", error)) << error;
  ::usleep(100000);
  bool refused = false;
  for (int form = 0; form < 100 && !refused; ++form) refused = !session::WritePrintJob(sent);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(session::ClosePrintJob(error));
  EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
  platform::SetPrinterDestination("");
}

// A PDF job to a file destination, for the cases of what may be found under
// the name in a directory others write to.
class PdfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    session::ResetPrintJobs();
    ASSERT_TRUE(scratch_.Make("pdfjob"));
    ASSERT_TRUE(scratch_.Enter());
    session::PrintSettings settings;
    settings.format = session::PrintFormat::Pdf;
    session::SetPrintSettings(settings);
  }
  void TearDown() override {
    session::ResetPrintJobs();
    platform::SetPrinterDestination("");
  }
  // One job of one page to `destination`: true when it got through.
  static bool PrintTo(const std::string& destination, std::string& error) {
    platform::SetPrinterDestination(destination);
    if (!session::OpenPrintJob("Title", error)) return false;
    session::WritePrintJob("Name: Smith\r\n\f");
    return session::ClosePrintJob(error);
  }
  // The names in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(scratch_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::ScratchDir scratch_;
};

bool IsPdf(const std::string& bytes) {
  return bytes.compare(0, 5, "%PDF-") == 0 && bytes.find("%%EOF") != std::string::npos;
}

// A device, a named pipe, a link to one: the document is written into it,
// never renamed over it. A read-only file and a directory are refused and
// stay as they were.
TEST_F(PdfFile, DevicesTakeTheBytesAndWhatMayNotBeReplacedIsRefused) {
  ASSERT_EQ(::symlink("/dev/null", "null.pdf"), 0);
  std::string error;
  EXPECT_TRUE(PrintTo("null.pdf", error)) << error;
  EXPECT_TRUE(PrintTo("null.pdf", error)) << error;  // each job into it, none numbered
  struct stat st {};
  ASSERT_EQ(::lstat("null.pdf", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  ASSERT_EQ(::mkfifo("lp.pdf", 0600), 0);
  std::string got;
  std::thread reader([&] {
    const int fd = ::open("lp.pdf", O_RDONLY);
    char buffer[4096];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, n);
    if (fd >= 0) ::close(fd);
  });
  EXPECT_TRUE(PrintTo("lp.pdf", error)) << error;
  reader.join();
  EXPECT_TRUE(IsPdf(got)) << got.size() << " bytes";
  ASSERT_EQ(::lstat("lp.pdf", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  test::WriteFile("ro.pdf", "kept");
  ASSERT_EQ(::chmod("ro.pdf", 0444), 0);
  ASSERT_EQ(::mkdir("dir.pdf", 0700), 0);
  struct Case {
    const char* name;
    const char* error;
  };
  const Case refused[] = {
      {"ro.pdf", "cannot write PDF file \"ro.pdf\": Is read-only"},
      {"dir.pdf", "cannot write PDF file \"dir.pdf\": Is a directory"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(PrintTo(c.name, error)) << c.name;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(test::ReadFile("ro.pdf"), "kept");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dir.pdf", "lp.pdf", "null.pdf", "ro.pdf"}));
}

// A link another user put under the name is not followed; one this user
// made is, and the file it points to is what is written.
TEST_F(PdfFile, OnlyTheUsersOwnLinksAreFollowed) {
  test::WriteFile("victim", "theirs");
  ASSERT_EQ(::symlink("victim", "planted.pdf"), 0);
  platform::InjectFileOwner("planted.pdf", ::geteuid() + 1);
  std::string error;
  EXPECT_FALSE(PrintTo("planted.pdf", error));
  EXPECT_EQ(error, "cannot write PDF file \"planted.pdf\": Is a symbolic link another user made");
  EXPECT_EQ(test::ReadFile("victim"), "theirs");

  ASSERT_EQ(::mkdir("archive", 0700), 0);
  ASSERT_EQ(::symlink("archive/forms.pdf", "latest.pdf"), 0);
  EXPECT_TRUE(PrintTo("latest.pdf", error)) << error;
  EXPECT_TRUE(IsPdf(test::ReadFile("archive/forms.pdf")));
  struct stat st {};
  ASSERT_EQ(::lstat("latest.pdf", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A job whose write fails on the way leaves the file of an earlier run as
// it was and nothing else behind.
TEST_F(PdfFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
  test::WriteFile("out.pdf", "earlier");
  for (const platform::FileOp op : {platform::FileOp::Create, platform::FileOp::Write,
                                    platform::FileOp::Close, platform::FileOp::Rename}) {
    platform::InjectFileFault(op, ENOSPC, "out.pdf");
    std::string error;
    EXPECT_FALSE(PrintTo("out.pdf", error)) << static_cast<int>(op);
    EXPECT_EQ(error, "cannot write PDF file \"out.pdf\": No space left on device");
    EXPECT_FALSE(platform::FileFaultPending());
    EXPECT_TRUE(test::ReadFile("out.pdf") == "earlier") << "out.pdf was replaced";
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
  }
}

// Each file operation of a job failing in turn, to a file and to the
// printer in memory (through a scratch file): the earlier file stays whole
// or the new document is whole, and a failure is told.
TEST_F(PdfFile, EveryFailureLeavesTheEarlierFileOrAWholeDocument) {
  for (const std::string destination : {"out.pdf", ""}) {
    SCOPED_TRACE("to \"" + destination + "\"");
    bool printed = false;
    std::string error;
    size_t printerBytes = 0;
    const test::SweepReport report = test::SweepFileFaults(
        [&] {
          test::WriteFile("out.pdf", "earlier");
          session::ResetPrintJobs();
          session::PrintSettings settings;
          settings.format = session::PrintFormat::Pdf;
          session::SetPrintSettings(settings);
          printerBytes = platform::PrinterBytes().size();
          printed = PrintTo(destination, error);
        },
        [&](const test::FaultPoint& at) {
          EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
          const std::string file = test::ReadFile("out.pdf");
          const std::string sent = platform::PrinterBytes().substr(printerBytes);
          if (printed) {
            EXPECT_TRUE(IsPdf(destination.empty() ? sent : file));
          } else {
            EXPECT_TRUE(at.hit) << error;
            EXPECT_EQ(file, "earlier");
            EXPECT_EQ(sent, "");
            EXPECT_TRUE(error.starts_with("cannot write PDF file \"out.pdf\": ") ||
                        error.starts_with("cannot print: "))
                << error;
          }
          if (destination.empty()) {
            EXPECT_EQ(file, "earlier");
          }
        });
    EXPECT_TRUE(report.Reached(platform::FileOp::Create));
  }
}

// Killed half-way, a job leaves only a private temporary, of the name the
// next job (or Save) sweeps away.
TEST_F(PdfFile, KilledJobLeavesAPrivateTemporaryThatIsSwept) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t job = ::fork();
  ASSERT_GE(job, 0);
  if (job == 0) {
    std::string error;
    platform::SetPrinterDestination("out.pdf");
    if (session::OpenPrintJob("Title", error)) {
      for (int page = 0; page < 3; ++page) session::WritePrintJob("Name: Smith\r\n\f");
    }
    ::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char c;
  EXPECT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::kill(job, SIGKILL);
  ::waitpid(job, nullptr, 0);

  const std::vector<std::string> left = Names();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(".out.pdf.vorn-", 0), 0u) << left[0];
  struct stat st {};
  ASSERT_EQ(::stat(left[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // From an earlier run: written before this one started.
  const timespec old[2] = {{st.st_atim.tv_sec - 3600, 0}, {st.st_mtim.tv_sec - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, left[0].c_str(), old, 0), 0);
  std::string error;
  EXPECT_TRUE(PrintTo("out.pdf", error)) << error;
  EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
}

}  // namespace
