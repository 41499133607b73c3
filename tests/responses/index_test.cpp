// The response index: its records on disk, loading, sorting, stamping and
// the failures that must not lose an index.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "responses/response_index.h"
#include "responses_fixture.h"
#include "support/cases.h"

namespace responses_test {
namespace {

using responses::gIndex;

class IndexTest : public ResponsesTest {};

TEST_F(IndexTest, SaveStampsDateAndTimeIntoA77ByteRecord) {
  ASSERT_EQ(responses::AddIndexEntry("SMITH", "Smith family"), 0);
  std::string error;
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0) << error;
  EXPECT_EQ(test::ReadFile("TAX.ndx"), Record("SMITH", "03/07/88", "09:05", "Smith family"));
}

TEST_F(IndexTest, NamesMatchWithoutRegardToCaseAndKeepTheFirstSpelling) {
  responses::AddIndexEntry("smith", "first");
  platform::SetFixedClock({2003, 2, 1}, {17, 45, 0, 0});
  responses::AddIndexEntry("SMITH", "second");
  responses::AddIndexEntry("SMITHSON", "other");
  ASSERT_EQ(responses::IndexCount(), 2);
  EXPECT_STREQ(gIndex.entries[0].fileName, "smith");
  EXPECT_STREQ(gIndex.entries[0].title, "second");
  EXPECT_STREQ(gIndex.entries[0].date, "02/01/03");
  EXPECT_STREQ(gIndex.entries[0].time, "17:45");
  EXPECT_STREQ(gIndex.entries[1].fileName, "SMITHSON");

  char title[41];
  EXPECT_STREQ(responses::FindIndexTitle(title, "Smith"),
               std::string("second").append(34, ' ').c_str());
  EXPECT_STREQ(responses::FindIndexTitle(title, "JONES"), std::string(40, ' ').c_str());
}

TEST_F(IndexTest, LoadPassesOverMissingFilesAndSortsByBytes) {
  for (const char* name : {"Baker", "abbot", "ADAMS"}) Touch(name);
  test::WriteFile("TAX.ndx", Record("Baker", "01/01/88", "10:00", "b") +
                                 Record("GONE", "01/01/88", "10:00", "deleted") +
                                 Record("abbot", "01/01/88", "10:00", "a") +
                                 Record("ADAMS", "01/01/88", "10:00", "A"));
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 3);
  EXPECT_STREQ(gIndex.entries[0].fileName, "ADAMS");
  EXPECT_STREQ(gIndex.entries[1].fileName, "Baker");
  EXPECT_STREQ(gIndex.entries[2].fileName, "abbot");
  EXPECT_FALSE(gIndex.incomplete);

  // Written back, the deleted entry is gone and the rest are byte-identical.
  std::string error;
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), Record("ADAMS", "01/01/88", "10:00", "A") +
                                           Record("Baker", "01/01/88", "10:00", "b") +
                                           Record("abbot", "01/01/88", "10:00", "a"));
}

// Another user's response file (0600, theirs) cannot be read here: it is
// left out of the list but never out of the index, for its owner's sake.
TEST_F(IndexTest, AnUnreadableResponseFileStaysInTheIndex) {
  for (const char* name : {"MINE", "THEIRS", "NEW"}) Touch(name);
  const std::string theirs = Record("THEIRS", "01/01/88", "10:00", "theirs");
  test::WriteFile("TAX.ndx", theirs + Record("MINE", "01/01/88", "10:00", "mine"));
  platform::InjectFileFault(platform::FileOp::Open, EACCES, "THEIRS");
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 1);
  EXPECT_STREQ(gIndex.entries[0].fileName, "MINE");
  EXPECT_FALSE(platform::FileFaultPending());
  responses::AddIndexEntry("NEW", "new");
  std::string error;
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0) << error;
  EXPECT_EQ(test::ReadFile("TAX.ndx"), Record("MINE", "01/01/88", "10:00", "mine") +
                                           Record("NEW", "03/07/88", "09:05", "new") + theirs);
  // Saved again by a user who may write it, it is restamped, not doubled.
  platform::InjectFileFault(platform::FileOp::Open, EACCES, "THEIRS");
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 2);
  responses::AddIndexEntry("theirs", "again");
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0) << error;
  EXPECT_EQ(test::ReadFile("TAX.ndx").size(), 3 * 77u);
  EXPECT_NE(test::ReadFile("TAX.ndx").find("again"), std::string::npos);
}

// A crafted index must reach no file outside its directory: such records
// are passed over (and named, for the caller's notice), whatever exists
// under those names.
TEST_F(IndexTest, RecordsNamingOtherFilesAreRefused) {
  Touch("SMITH");
  Touch(" SMITH");
  fs::create_directory("sub");
  Touch("sub/X");
  std::string file = Record("SMITH", "01/01/88", "10:00", "ok");
  for (const char* name : {"/etc/passwd", "../x", " SMITH", "sub/X", ".", "..", ".TAX.ndx.lock"})
    file += Record(name, "01/01/88", "10:00", "bad");
  test::WriteFile("TAX.ndx", file);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 1);
  EXPECT_STREQ(gIndex.entries[0].fileName, "SMITH");
  EXPECT_EQ(gIndex.refused, (std::vector<std::string>{"/etc/passwd", "../x", " SMITH", "sub/X", ".",
                                                      "..", ".TAX.ndx.lock"}));
  EXPECT_TRUE(gIndex.unlisted.empty());
}

// The pick list reads no more than it can show: the rest of the file is
// left unread, and an index read so is never written back.
TEST_F(IndexTest, ALimitedLoadIsCutAndNeverWrittenBack) {
  std::string file;
  for (const char* name : {"C", "A", "B"}) {
    Touch(name);
    file += Record(name, "01/01/88", "10:00", name);
  }
  test::WriteFile("TAX.ndx", file);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx", nullptr, responses::IndexLoad::ExistingFiles, 2), 2);
  EXPECT_STREQ(gIndex.entries[0].fileName, "A");
  EXPECT_STREQ(gIndex.entries[1].fileName, "C");
  EXPECT_TRUE(gIndex.cut);
  std::string error;
  EXPECT_EQ(responses::WriteIndex("TAX.ndx", error), -1);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), file);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx", nullptr, responses::IndexLoad::ExistingFiles, 3), 3);
  EXPECT_FALSE(gIndex.cut);
  EXPECT_FALSE(gIndex.incomplete);
}

TEST_F(IndexTest, NoIndexFileLoadsEmpty) {
  std::string message;
  EXPECT_EQ(responses::LoadIndex("TAX.ndx", &message), 0);
  EXPECT_TRUE(message.empty());
  EXPECT_FALSE(gIndex.incomplete);
}

TEST_F(IndexTest, EveryRecordIsKeptBeyondTwoHundred) {
  std::string file;
  for (int i = 0; i < 250; ++i) {
    std::string name = "R" + std::to_string(1000 + i);
    Touch(name);
    file += Record(name, "03/07/88", "09:05", "t");
  }
  test::WriteFile("TAX.ndx", file);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 250);
  std::string error;
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), file);
}

// A record is its 77 bytes, whatever they hold: a byte 26, a CR LF or a
// line feed inside one (a damaged or crafted index) hides or shifts none of
// the records after it, and the index written back holds every one of them
// as it was. A part record at the end is not read.
TEST_F(IndexTest, RecordsAreReadAndWrittenAsTheirBytes) {
  for (const char* name : {"A", "B", "C", "D"}) Touch(name);
  const std::string file = Record("A", "01/01/88", "10:00", "ctrl\x1a-z") +
                           Record("B", "01/01/88", "10:00", "cr\r\nlf") +
                           Record("C", "01/01/88", "10:00", "line\nfeed") +
                           Record("D", "01/01/88", "10:00", "d");
  test::WriteFile("TAX.ndx", file);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 4);
  EXPECT_STREQ(gIndex.entries[0].title, "ctrl\x1a-z");
  EXPECT_STREQ(gIndex.entries[1].title, "cr\r\nlf");
  EXPECT_STREQ(gIndex.entries[3].fileName, "D");
  std::string error;
  ASSERT_EQ(responses::WriteIndex("TAX.ndx", error), 0) << error;
  EXPECT_EQ(test::ReadFile("TAX.ndx"), file);

  test::WriteFile("TAX.ndx", Record("A", "", "", "") + Record("B", "", "", "").substr(0, 50));
  EXPECT_EQ(responses::LoadIndex("TAX.ndx"), 1);
}

// What the batch check reports of a record: anything Save would not have
// written.
TEST_F(IndexTest, RecordProblems) {
  const std::string good = Record("SMITH.RSP", "03/07/88", "09:05", "Smith family");
  struct Case {
    size_t at;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {0, "", ""},
      {0, std::string(21, 'N'), "its name has no end within its 21 bytes"},
      {0, std::string(1, '\0'), "it has no name"},
      {2, "\x1b", "its name holds a control character"},
      {21, "3/07/88", "its date is not MM/DD/YY"},
      {23, "-", "its date is not MM/DD/YY"},
      {29, "x", "its date is not MM/DD/YY"},
      {30, "9:5", "its time is not HH:MM"},
      {35, "0", "its time is not HH:MM"},
      {36, std::string(41, 'T'), "its title has no end within its 41 bytes"},
      {40, "\n", "its title holds a control character"},
      {40, "\x7f", "its title holds a control character"},
  };
  test::ForEachCase(cases, &Case::at, [&](const Case& c) {
    std::string bytes = good;
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    responses::IndexEntry record;
    std::memcpy(&record, bytes.data(), sizeof record);
    EXPECT_EQ(responses::RecordProblem(record), c.problem) << c.at << " " << c.bytes;
  });
}

TEST_F(IndexTest, UnterminatedFieldsAreCutAtTheirEnd) {
  std::string r(77, 'Q');
  Touch(std::string(20, 'Q'));
  test::WriteFile("TAX.ndx", r);
  ASSERT_EQ(responses::LoadIndex("TAX.ndx"), 1);
  EXPECT_EQ(std::strlen(gIndex.entries[0].fileName), 20u);
  EXPECT_EQ(std::strlen(gIndex.entries[0].title), 40u);
}

TEST_F(IndexTest, FindByPrefixSearchesOnFromStartThenWraps) {
  for (const char* name : {"ADAMS", "BAKER", "BARNES"}) responses::AddIndexEntry(name, "");
  struct Case {
    const char* prefix;
    int start;
    int found;
  } cases[] = {{"B", 0, 1}, {"BA", 1, 1}, {"BAR", 1, 2}, {"B", 2, 2},
               {"A", 2, 0}, {"b", 0, -1}, {"BX", 0, -1}, {"", 1, 1}};
  test::ForEachCase(cases, &Case::prefix, [&](const Case& c) {
    EXPECT_EQ(responses::FindByPrefix(c.prefix, c.start), c.found) << c.prefix << " " << c.start;
  });
}

TEST_F(IndexTest, WriteOverADirectoryFailsAndLeavesIt) {
  fs::create_directory("TAX.ndx");
  responses::AddIndexEntry("SMITH", "t");
  std::string error;
  EXPECT_EQ(responses::WriteIndex("TAX.ndx", error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory("TAX.ndx"));
}

TEST_F(IndexTest, WriteInAReadOnlyDirectoryFailsAndKeepsTheOldIndex) {
  const std::string old = Record("OLD", "01/01/88", "10:00", "old");
  test::WriteFile("TAX.ndx", old);
  platform::InjectFileFault(platform::FileOp::Create, EACCES, "TAX.ndx");
  responses::AddIndexEntry("SMITH", "t");
  std::string error;
  EXPECT_EQ(responses::WriteIndex("TAX.ndx", error), -1);
  EXPECT_EQ(error, "Permission denied");
  EXPECT_EQ(test::ReadFile("TAX.ndx"), old);
}

TEST_F(IndexTest, AnUnreadableIndexIsNeverWrittenBack) {
  const std::string old = Record("OLD", "01/01/88", "10:00", "old");
  Touch("OLD");
  test::WriteFile("TAX.ndx", old);
  platform::InjectFileFault(platform::FileOp::Open, EACCES, "TAX.ndx");
  std::string message;
  EXPECT_EQ(responses::LoadIndex("TAX.ndx", &message), 0);
  EXPECT_EQ(message, "Permission denied");
  EXPECT_TRUE(gIndex.incomplete);
  responses::AddIndexEntry("SMITH", "t");
  std::string error;
  EXPECT_EQ(responses::WriteIndex("TAX.ndx", error), -1);
  EXPECT_EQ(test::ReadFile("TAX.ndx"), old);
}

// Every indexed name is looked up once: as it is spelt, then all the names
// not found so in one scan of the directory. A scan for each record whose
// file is gone made 4,000 such records take seconds.
TEST_F(IndexTest, RecordsWhoseFilesAreGoneCostNoScanEach) {
  constexpr int kSets = 400;
  std::string index;
  for (int i = 0; i < kSets; ++i) {
    const std::string n = std::to_string(i);
    Touch("HERE" + n + ".RSP");
    index += Record("HERE" + n + ".RSP", "03/07/88", "09:05", "here");
    index += Record("GONE" + n + ".RSP", "03/07/88", "09:05", "gone");
  }
  index += Record("here1.rsp", "03/07/88", "09:05", "another case");
  test::WriteFile("R.ndx", index);
  const size_t scans = platform::DosDirectoryScans();
  EXPECT_EQ(responses::LoadIndex("R.ndx"), kSets + 1);
  EXPECT_EQ(platform::DosDirectoryScans() - scans, 1u);
  EXPECT_TRUE(responses::gIndex.unlisted.empty());
}

// A change under the lock reads the index again only when it is no longer
// the file read before the lock, and then keeps every record, looking at
// no response file: the record another clerk saved meanwhile stays, and a
// record whose file is gone is left out only by a change that saw it so.
TEST_F(IndexTest, UnderTheLockTheIndexIsReadAgainOnlyWhenItChanged) {
  Touch("KEPT.RSP");
  test::WriteFile("R.ndx", Record("KEPT.RSP", "03/07/88", "09:05", "kept") +
                               Record("GONE.RSP", "03/07/88", "09:05", "gone"));
  responses::IndexSeen seen = responses::LoadIndexToChange("R.ndx");
  ASSERT_EQ(responses::IndexCount(), 1);
  responses::LoadIndexUnderLock("R.ndx", seen);
  EXPECT_EQ(responses::IndexCount(), 1);  // as read before the lock
  ASSERT_EQ(responses::AddIndexEntries({{"NEW.RSP", "new"}, {"kept.rsp", "again"}}), 0);
  std::string error;
  ASSERT_EQ(responses::WriteIndex("R.ndx", error), 0) << error;
  EXPECT_EQ(test::ReadFile("R.ndx"), Record("KEPT.RSP", "03/07/88", "09:05", "again") +
                                         Record("NEW.RSP", "03/07/88", "09:05", "new"));

  seen = responses::LoadIndexToChange("R.ndx");
  // Another clerk's save between the two reads, of a file not there yet.
  test::WriteFile("R.ndx",
                  test::ReadFile("R.ndx") + Record("THEIRS.RSP", "03/07/88", "09:06", "t"));
  responses::LoadIndexUnderLock("R.ndx", seen);
  std::vector<std::string> names;
  for (const responses::IndexEntry& e : responses::gIndex.entries) names.push_back(e.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"KEPT.RSP", "NEW.RSP", "THEIRS.RSP"}));
}

}  // namespace
}  // namespace responses_test
