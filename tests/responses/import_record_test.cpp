// Many response files put in place as one change: what an import stopped at
// each step leaves is completed or taken back from its record, and a record
// this program did not write moves nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <string>
#include <vector>

#include "responses/import_record.h"
#include "responses/response_file.h"
#include "responses_fixture.h"
#include "support/cases.h"

namespace responses_test {
namespace {

class ImportRecordTest : public ResponsesTest {
 protected:
  // OLD.RSP replaced and NEW.RSP made, written and recorded, the index as
  // it was noted: the state of an import just before its renames.
  responses::ImportRecord Prepared() {
    Touch("OLD.RSP", "Old\r\nold answer\r\n");
    Touch("R.ndx", Record("OLD.RSP", "03/07/88", "09:05", "Old"));
    responses::ImportRecord record;
    record.indexBefore = platform::DosStamp("R.ndx");
    for (const char* name : {"OLD.RSP", "NEW.RSP"}) {
      responses::ImportedFile f;
      std::string error;
      EXPECT_TRUE(
          responses::WriteResponsePending(name, "Imported", {"new answer"}, f.written, error))
          << error;
      if (platform::DosStamp(name).exists) f.kept = responses::KeptName(f.written);
      record.files.push_back(f);
    }
    std::string error;
    EXPECT_TRUE(responses::WriteImportRecord("R.ndx", record, error)) << error;
    return record;
  }

  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ImportRecordTest, AStopBeforeTheIndexIsTakenBackAfterItCompleted) {
  struct Case {
    const char* stop;
    bool placed;        // the files renamed into place
    bool indexWritten;  // and the index written
    responses::Interrupted finished;
  };
  const Case cases[] = {
      {"before the renames", false, false, responses::Interrupted::TakenBack},
      {"after the renames", true, false, responses::Interrupted::TakenBack},
      {"after the index", true, true, responses::Interrupted::Completed},
  };
  test::ForEachCase(cases, &Case::stop, [&](const Case& c) {
    SCOPED_TRACE(c.stop);
    for (const std::string& name : Files()) fs::remove(name);
    const responses::ImportRecord record = Prepared();
    std::string error;
    if (c.placed) {
      ASSERT_TRUE(responses::PutImportInPlace(record, error)) << error;
    }
    if (c.indexWritten) Touch("R.ndx", Record("NEW.RSP", "03/07/88", "09:05", "New"));
    std::string note;
    EXPECT_EQ(responses::FinishInterruptedImport("R.ndx", note), c.finished);
    EXPECT_FALSE(note.empty());
    if (c.finished == responses::Interrupted::TakenBack) {
      EXPECT_EQ(Files(), (std::vector<std::string>{"OLD.RSP", "R.ndx"}));
      EXPECT_EQ(test::ReadFile("OLD.RSP"), "Old\r\nold answer\r\n");
    } else {
      EXPECT_EQ(Files(), (std::vector<std::string>{"NEW.RSP", "OLD.RSP", "R.ndx"}));
      EXPECT_EQ(test::ReadFile("OLD.RSP"), "Imported\r\nnew answer\r\n");
      struct stat st {};
      ASSERT_EQ(::stat("NEW.RSP", &st), 0);
      EXPECT_EQ(st.st_mode & 0777, record.files[1].written.mode);
    }
    // Finished once: nothing is left to finish.
    EXPECT_EQ(responses::FinishInterruptedImport("R.ndx", note), responses::Interrupted::None);
  });
}

// A record is acted on only within what an import makes: a link in its
// place, or a record naming a file that is not a response file beside its
// temporary one, changes no file (and is removed).
TEST_F(ImportRecordTest, ARecordNotOfAnImportMovesNothing) {
  Touch("victim", "keep me\r\n");
  Touch(".profile", "keep me too\r\n");
  const std::string inode = std::to_string(platform::DosStamp(".profile").inode);
  const std::string forged[] = {
      // A response file's name would have done; a hidden file will not.
      "vorn import\r\nindex 0\r\nfile " + inode +
          " 644\r\n..profile.vorn-abcdef\r\n.profile\r\n\r\nend\r\n",
      // The temporary name of another file.
      "vorn import\r\nindex 0\r\nfile " + inode + " 644\r\n.X.vorn-abcdef\r\nvictim\r\n\r\nend\r\n",
  };
  for (const std::string& text : forged) {
    SCOPED_TRACE(text);
    Touch(".R.ndx.import", text);
    std::string note;
    responses::FinishInterruptedImport("R.ndx", note);
    EXPECT_EQ(test::ReadFile("victim"), "keep me\r\n");
    EXPECT_EQ(test::ReadFile(".profile"), "keep me too\r\n");
    EXPECT_FALSE(platform::DosStamp(".R.ndx.import").exists);
  }
  ASSERT_EQ(::symlink("victim", ".R.ndx.import"), 0);
  std::string note;
  EXPECT_EQ(responses::FinishInterruptedImport("R.ndx", note), responses::Interrupted::PassedOver);
  EXPECT_EQ(test::ReadFile("victim"), "keep me\r\n");
  EXPECT_FALSE(platform::DosStamp(".R.ndx.import").exists);
}

}  // namespace
}  // namespace responses_test
