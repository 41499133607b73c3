// File names derived from the command line.
#include <gtest/gtest.h>

#include "session/file_names.h"
#include "session/session_state.h"

namespace {

// The index name follows the prompt argument alone; the form name follows the second argument when
// there is one and the prompt argument otherwise.
struct NamesCase {
  const char* prompt;
  const char* form;  // null: no second argument
  const char* promptFile;
  const char* indexFile;
  const char* formFile;
};

// An extension already given is kept for its own file. For the other names the last path component
// is cut at its first dot, so a/b.c.d gives a/b.ndx and not a/b.c.ndx.
TEST(FileNames, DerivedFromTheArguments) {
  const NamesCase cases[] = {
      {"TAX", nullptr, "TAX.pro", "TAX.ndx", "TAX.frm"},
      {"TAX.P1", nullptr, "TAX.P1", "TAX.ndx", "TAX.frm"},
      {"TAX", "W2", "TAX.pro", "TAX.ndx", "W2.frm"},
      {"TAX", "W2.F", "TAX.pro", "TAX.ndx", "W2.F"},
      // A backslash is an ordinary character: the first "." is in DATA.1.
      {"C:\\DATA.1\\TAX", nullptr, "C:\\DATA.1\\TAX", "C:\\DATA.ndx", "C:\\DATA.frm"},
      // A "/" separates directories: only the last component has an extension.
      {"./TAX", nullptr, "./TAX.pro", "./TAX.ndx", "./TAX.frm"},
      {"../forms/TAX", nullptr, "../forms/TAX.pro", "../forms/TAX.ndx", "../forms/TAX.frm"},
      {"~/my.forms/TAX", nullptr, "~/my.forms/TAX.pro", "~/my.forms/TAX.ndx", "~/my.forms/TAX.frm"},
      {"~/my.forms/TAX.P1", "../w.2/W2", "~/my.forms/TAX.P1", "~/my.forms/TAX.ndx",
       "../w.2/W2.frm"},
      {"a/b.c.d", nullptr, "a/b.c.d", "a/b.ndx", "a/b.frm"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    // The names live in the global session, so each case starts from a fresh state and cannot pass
    // on the results of the one before.
    session::ResetSessionState();
    session::DeriveFileNames(c.prompt, c.form);
    EXPECT_EQ(session::gSession.promptFileName, c.promptFile);
    EXPECT_EQ(session::gSession.indexFileName, c.indexFile);
    EXPECT_EQ(session::gSession.formFileName, c.formFile);
  }
}

TEST(FileNames, LongNamesAreKeptWhole) {
  std::string dir(120, 'd');
  // A directory part of 120 characters shows that the names are not cut to a fixed length.
  session::DeriveFileNames((dir + "/TAX").c_str(), nullptr);
  EXPECT_EQ(session::gSession.promptFileName, dir + "/TAX.pro");
  EXPECT_EQ(session::gSession.formFileName, dir + "/TAX.frm");
}

TEST(FileNames, ShownNameKeepsTheEnd) {
  EXPECT_EQ(session::ShownName("TAX.pro", 20), "TAX.pro");
  // The limit counts the three dots: 12 leaves room for the last 9 characters. A name that fits,
  // as above, is returned unchanged.
  EXPECT_EQ(session::ShownName("/home/someone/forms/TAX.pro", 12), "...s/TAX.pro");
}

}  // namespace
