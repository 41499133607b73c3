// The batch check on small sets of broken files: every expected line, in
// order, and the exit status.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "batch/check_command.h"
#include "help/help_text_rules.h"
#include "responses/response_index.h"
#include "session/file_names.h"
#include "session/session_reset.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

// One well-formed topic: a name line, its text and a closing at sign. SetUp writes it for each
// test, and the help test puts another topic in front of it to shift it away from its index.
constexpr const char* kHelpText = "#general help\nHelp for everything.\n@\n";

// Builds the index with the same two calls the help rules offer, so text and index agree by
// construction. Problems found in the text are dropped here, so pass well-formed text if the index
// has to match.
std::string HelpIndexFor(const std::string& text) {
  std::vector<help::HelpTopic> topics;
  std::vector<help::HelpTextProblem> problems;
  help::CollectHelpTopics(text, topics, problems);
  return help::HelpIndexBytes(topics);
}

// Returns one index record as raw bytes, so that a test makes an .ndx file by joining records.
// Apart from the file name all records are alike, and tests that need a damaged one change the
// returned string.
std::string IndexRecord(const char* name) {
  // The braces zero the entry, so the bytes behind each copied string are zeros and not leftovers
  // of the stack.
  responses::IndexEntry entry{};
  // strcpy checks no length: a name must fit fileName together with its terminating zero.
  std::strcpy(entry.fileName, name);
  std::strcpy(entry.date, "01/02/26");
  std::strcpy(entry.time, "10:00");
  std::strcpy(entry.title, "A title");
  // The length is given because the record has zero bytes inside; built from the pointer alone,
  // the string would end after the file name.
  return std::string(reinterpret_cast<const char*>(&entry), sizeof entry);
}

// Gives each test its own scratch directory and a reset session. The tests compare the whole
// output, so one additional line from the check fails them; a new test file must therefore be free
// of every problem except those it expects.
class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    session::ResetSessionSubsystems();
    // A fatal failure here makes GoogleTest skip the test body, so no test writes its files when
    // the directory could not be made or entered.
    ASSERT_TRUE(scratch_.Make("vorn_check"));
    ASSERT_TRUE(scratch_.Enter());
    // Help text and index go in as a matching pair, so that the help check adds no line to the
    // output of tests about other files.
    scratch_.Write("VRNHELP.HLP", kHelpText);
    scratch_.Write("VRNHELP.NDX", HelpIndexFor(kHelpText));
  }
  // The file names and loaded forms belong to the session and not to the fixture, so they are
  // reset here as well as in SetUp. GoogleTest calls this even after a fatal failure in SetUp.
  void TearDown() override { session::ResetSessionSubsystems(); }
  // Checks the prompt file `name` (and its .frm) in the scratch directory.
  std::string Check(const char* name, int& status) {
    // RunCheck is given no form name; it works on the names derived here, so this call has to come
    // first. For "e" they are e.pro and e.frm, and the tests also use .ctl and .ndx files of the
    // same name.
    session::DeriveFileNames(name, nullptr);
    std::string out;
    status = batch::RunCheck("vornforms", out);
    return out;
  }

  test::ScratchDir scratch_;
};

TEST_F(CheckCommand, EveryLoaderErrorWithItsLine) {
  scratch_.Write("e.pro",
                 "Errors\n"
                 "? Bad\n\"x\"\nm\n"      // 2
                 "A1 Formula\n=A2+\nm\n"  // 5
                 "A2 Picture\n\"\"\nm\n"  // 8
                 "A3 Fine\n\"x\"\nm\n"    // 11
                 "A5 Amount\n4\nm\n"      // 14
                 "A4 No type\n");         // 17
  scratch_.Write("e.frm",
                 "Form\n"
                 "^A3^\n"
                 "^A3 x\n"
                 "^Q7^ ^Y8^ ^A3^ ^Z9^\n"  // every slot in error on the line
                 "^A5^\n");
  int status = -1;
  EXPECT_EQ(Check("e", status),
            "e.pro:2: error: Invalid Field Name on line 2 of Prompt File e.pro\n"
            "e.pro:6: error: The formula for Field A1 on line 6 of e.pro is invalid\n"
            "e.pro:9: error: The Picture for Field A2 on line 9 of e.pro is blank\n"
            "e.pro:17: error: On line 17 of e.pro, no type specified for Field A,4\n"
            "e.frm:3: error: Missing closing field delimiter on line 3 of Form File e.frm\n"
            "e.frm:4: error: On line 4 of e.frm, use of undefined field Q7.\n"
            "e.frm:4: error: On line 4 of e.frm, use of undefined field Y8.\n"
            "e.frm:4: error: On line 4 of e.frm, use of undefined field Z9.\n"
            "e.frm:5: error: On line 5 of e.frm, field A5 has too many decimals for its slot.\n");
  EXPECT_EQ(status, batch::kCheckErrors);
}

// A formula without its message line: the next name line is read as the
// message, and every line after it is out of step. One error says so, at the
// first bad name line; the errors after it are left out.
TEST_F(CheckCommand, AMissingMessageLineIsOneErrorThatNamesIt) {
  scratch_.Write("m.pro",
                 "Missing message\n"
                 "A1 Quantity\n2\nHow many\n"  // 2
                 "A2 Total\n=A1*2\n"           // 5: no message line
                 "B1 Wages\n2\nWages paid\n"   // 7
                 "B2 Interest\n2\nInterest\n"  // 10
                 "B3 Rent\n2\nRent\n"          // 13
                 "B4 Other\n2\nOther\n");      // 16
  // B1 to B4 have slots here but were never read as prompts. The expected output has no
  // undefined-field errors for them, so the form's follow-on errors are left out too.
  scratch_.Write("m.frm", "Form\n^A1   ^ ^A2   ^ ^B1   ^ ^B2   ^ ^B3   ^ ^B4   ^\n");
  int status = -1;
  EXPECT_EQ(Check("m", status),
            "m.pro:8: error: Invalid Field Name on line 8 of Prompt File m.pro: line 7 looks like "
            "a name line but was read as the message line of the prompt before it; each prompt "
            "is three lines (name, type, message), and a missing message line puts every line "
            "after it out of step (the errors that follow are left out)\n");
  // The number is written out instead of kCheckErrors, so changing the value of the constant fails
  // here even though the tests that use the name still pass.
  EXPECT_EQ(status, 1);
}

// A type line that is a word is read by its first letter: "Price" makes a
// telephone field, "Street" a social security one; a word that names what
// its letter makes ("Date", "phone number") is as good as the letter.
TEST_F(CheckCommand, ATypeLineThatIsAWordIsWarnedAbout) {
  scratch_.Write("w.pro",
                 "Words\n"
                 "A1 Price\nPrice\nm\n"    // 2
                 "A2 Street\nStreet\nm\n"  // 5
                 "A3 Name\nName\nm\n"      // 8
                 "A4 Phone\nP\nm\n"        // 11: the letter alone is right
                 "A5 Date\n d \nm\n"
                 "A6 Signed\nDate\nm\n"          // 17: a word that says what D makes
                 "A7 Home\nphone number\nm\n");  // 14
  // Every prompt has a slot, which keeps warnings about unprinted fields out of the output.
  scratch_.Write(
      "w.frm",
      "Form\n^A1          ^^A2         ^^A3  ^^A4          ^^A5    ^^A6    ^^A7          ^\n");
  int status = -1;
  EXPECT_EQ(Check("w", status),
            "w.pro:3: warning: the type line of A1 is \"Price\", read by its first letter: P makes "
            "a telephone field (write the letter alone, or a picture in double quotes)\n"
            "w.pro:6: warning: the type line of A2 is \"Street\", read by its first letter: S "
            "makes a social security field (write the letter alone, or a picture in double "
            "quotes)\n"
            "w.pro:9: warning: the type line of A3 is \"Name\", read by its first letter: N "
            "makes a text field (write the letter alone, or a picture in double quotes)\n");
  // The literal pins the exit status for warnings without errors, as the test before it does for
  // errors.
  EXPECT_EQ(status, 4);
}

// Problems of a whole file are reported without a line number, and each of the two missing files
// counts as an error, not a warning.
TEST_F(CheckCommand, MissingFilesAreErrorsOfTheWholeFile) {
  int status = -1;
  // No prompt file: the form is not looked at, since every slot would fail.
  EXPECT_EQ(Check("none", status), "none.pro: error: The prompt File none.pro does not exist\n");
  EXPECT_EQ(status, batch::kCheckErrors);
  // Check only sets new file names, so the session is put back to where SetUp left it before the
  // second form is looked at.
  session::ResetSessionSubsystems();
  scratch_.Write("p.pro", "Title\nA1 Name\n\"x\"\nm\n");
  EXPECT_EQ(Check("p", status), "p.frm: error: The Form File p.frm doesn't exist\n");
  EXPECT_EQ(status, batch::kCheckErrors);
}

TEST_F(CheckCommand, WarningsOnPromptsFormulasAndSlots) {
  scratch_.Write("w.pro",
                 "Warnings\n"
                 "A1 A very long prompt text\n\"xxxx\"\nm\n"  // 2
                 "A2 B9=Y Later\n\"x\"\nm\n"                  // 5
                 "A3 Z9 Nowhere\n\"x\"\nm\n"                  // 8
                 "B1 Sum\n=A1+C1+Z5+B3\n\n"                   // 11
                 "A4 B1 On formula\n\"x\"\nm\n"               // 14
                 "C1 Date\nD\nm\n"                            // 17
                 "B3 Later formula\n=C2:C3\n\n"               // 20
                 "C2 Number\n2\nm\n"                          // 23
                 "C3 Notes\n\"xxxx\"\nm\n"                    // 26
                 "B9 Steer\n\"x\"\nm\n"                       // 29
                 "A1 Again\n\"xxxx\"\nm\n"                    // 32
                 "D1 Unprinted\n\"x\"\nm\n"                   // 35
                 "D2 Asked\n\"x\"\nm\n"                       // 38
                 "D3 D2 Asked when D2 is\n\"x\"\nm\n");       // 41
  // C2, D1 and D2 are left out on purpose. C2 is a number field and gets the warning about its
  // missing picture, D1 is reported as unprinted, and D2 is not reported, because the condition of
  // D3 uses it.
  scratch_.Write("w.frm", "Form\n^A1 ^ ^A2^ ^A3^ ^A4^ ^B1   ^ ^C1     ^ ^B3   ^ ^C3 ^ ^B9^ ^D3^\n");
  int status = -1;
  EXPECT_EQ(
      Check("w", status),
      "w.pro:2: warning: the prompt text of A1 is longer than 16 characters and is cut to "
      "\"A very long prom\"\n"
      "w.pro:5: warning: the condition of A2 names B9, which is defined only later (line 29): "
      "the prompt is always asked\n"
      "w.pro:8: warning: the condition of A3 names Z9, which is not defined: the prompt is "
      "always asked\n"
      "w.pro:12: warning: the formula of B1 reads the text field A1: it gives the error value\n"
      "w.pro:12: warning: the formula of B1 reads the date field C1, which has no number value: "
      "it counts as 0\n"
      "w.pro:12: warning: the formula of B1 reads Z5, which is not defined: it counts as 0\n"
      "w.pro:12: warning: the formula of B1 reads the formula field B3, which is computed after "
      "it: it sees the value of the calculation before\n"
      "w.pro:14: warning: the condition of A4 names the formula field B1, which has no answer "
      "to look at: the prompt is always asked\n"
      "w.pro:21: warning: the formula of B3 reads the text field C3: it gives the error value\n"
      "w.pro:24: warning: the number field C2 has no slot in w.frm: it is entered as text, "
      "without a picture\n"
      "w.pro:32: warning: field A1 is defined again (first on line 2); forms, formulas and "
      "conditions see only the last definition\n"
      "w.pro:35: warning: no slot of w.frm prints D1\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

// A formula that reads its own field sees the value it had before, as one
// that reads a formula computed after it does; one computed before is fine.
TEST_F(CheckCommand, AFormulaReadingItsOwnFieldIsWarnedAbout) {
  // B1 reads only A1 and stays quiet. The range B1:B3 takes in B1, B2 and B3, but the first two
  // are computed before B3, so only B3 itself is reported.
  scratch_.Write("s.pro",
                 "Self\n"
                 "A1 Amount\n2\nm\n"       // 2
                 "B1 Before\n=A1*2\n\n"    // 5
                 "B2 Itself\n=B1+B2\n\n"   // 8
                 "B3 Range\n=B1:B3\n\n");  // 11
  scratch_.Write("s.frm", "Form\n^A1   ^ ^B1   ^ ^B2   ^ ^B3   ^\n");
  int status = -1;
  EXPECT_EQ(Check("s", status),
            "s.pro:9: warning: the formula of B2 reads the formula field B2, which is computed "
            "after it: it sees the value of the calculation before\n"
            "s.pro:12: warning: the formula of B3 reads the formula field B3, which is computed "
            "after it: it sees the value of the calculation before\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

TEST_F(CheckCommand, ControlFileLinesThatArePassedOver) {
  scratch_.Write("c.pro", "Title\nA1 Name\n\"xxxx\"\nm\n");
  scratch_.Write("c.frm", "Form\n^A1 ^\n");
  // The doubled backslash is C++ spelling: the file holds one backslash followed by the digits
  // 027.
  scratch_.Write("c.ctl",
                 "A1 \\027E \\027F\n"
                 "\n"
                 "123\n"
                 "Q0 x\n"
                 "Z9 \\027E\n"
                 "A1\n");
  int status = -1;
  EXPECT_EQ(Check("c", status),
            "c.ctl:3: warning: the line names no field and is passed over\n"
            "c.ctl:4: warning: Q0 is not a field name; the line is passed over\n"
            "c.ctl:5: warning: the field Z9 is not defined; the line is passed over\n"
            "c.ctl:6: warning: the line has no printer string for A1 and is passed over\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

TEST_F(CheckCommand, AnswerLongerThanOneCharacter) {
  scratch_.Write("o.pro", "Title\nA1 Flag\n\"x\"\nm\n");
  scratch_.Write("o.frm", "Form\n^A1 ^\n");
  scratch_.Write("ONE.RSP", "T\nYes\n");
  scratch_.Write("o.ndx", IndexRecord("ONE.RSP"));
  int status = -1;
  EXPECT_EQ(Check("o", status),
            "ONE.RSP:2: warning: the answer to A1 is longer than its 1 character and is cut\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

TEST_F(CheckCommand, IndexEntriesAndResponseFiles) {
  scratch_.Write("i.pro", "Title\nA1 Code\n\"xxxx\"\nm\nA2 Name\n\"xx\"\nm\n");
  scratch_.Write("i.frm", "Form\n^A1 ^ ^A2^\n");
  scratch_.Write("ONE.RSP", "T\nab  \ncd\n");
  scratch_.Write("THREE.RSP", "T\nab  \ncd\n");
  scratch_.Write("FOUR.RSP", "T\nabcdef\ncd\nextra\n");
  // Records 1 and 5 are good and serve as the first listings that records 4 and 7 repeat. Record 4
  // differs from record 1 only in case and is reported as a repeat, not as a missing file.
  scratch_.Write("i.ndx", IndexRecord("ONE.RSP") + IndexRecord("TWO.RSP") +
                              IndexRecord("three.rsp") + IndexRecord("one.rsp") +
                              IndexRecord("FOUR.RSP") + IndexRecord("/etc/passwd") +
                              IndexRecord("FOUR.RSP"));
  int status = -1;
  EXPECT_EQ(Check("i", status),
            "i.ndx:2: warning: record 2 lists TWO.RSP, which does not exist: it is left out of "
            "the lists\n"
            "i.ndx:3: warning: record 3 lists three.rsp, which exists only as THREE.RSP\n"
            "i.ndx:4: warning: record 4 lists one.rsp again (record 1), in letters of another "
            "case\n"
            "i.ndx:6: warning: record 6 lists /etc/passwd, which is not a file of this directory: "
            "it is left out\n"
            "i.ndx:7: warning: record 7 lists FOUR.RSP again (record 5)\n"
            "FOUR.RSP:2: warning: the answer to A1 is longer than its 4 characters and is cut\n"
            "FOUR.RSP:4: warning: 3 answers for the 2 prompts on the screen of i.pro: answers are "
            "read by position, so some are under other prompts than they were saved for\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

// Records Save would not have written are named; a byte 26 or a line end
// inside one hides none of the records after it.
TEST_F(CheckCommand, IndexRecordsThatAreNotWellFormed) {
  scratch_.Write("w.pro", "Title\nA1 Code\n\"xx\"\nm\n");
  scratch_.Write("w.frm", "Form\n^A1^\n");
  scratch_.Write("ONE.RSP", "T\nab\n");
  scratch_.Write("TWO.RSP", "T\nab\n");
  // The offsets below count bytes of the whole record and depend on the layout of IndexEntry: 40
  // has to fall in the title and 21 in the date. If the struct changes, they must change with it.
  std::string title = IndexRecord("ONE.RSP");
  title[40] = '\x1a';
  std::string date = IndexRecord("TWO.RSP");
  // Two bytes replace two, so the record keeps its length and GONE.RSP still starts where record 3
  // belongs.
  date.replace(21, 2, "1\n");
  // The ten bytes at the end are too short for a record, so they are reported for the whole file,
  // without a record number and ahead of the others.
  scratch_.Write("w.ndx", title + date + IndexRecord("GONE.RSP") + IndexRecord("X").substr(0, 10));
  int status = -1;
  EXPECT_EQ(Check("w", status),
            "w.ndx: warning: ends in 10 bytes that are not a whole record: passed over\n"
            "w.ndx:1: warning: record 1 is not well formed: its title holds a control character\n"
            "w.ndx:2: warning: record 2 is not well formed: its date is not MM/DD/YY\n"
            "w.ndx:3: warning: record 3 lists GONE.RSP, which does not exist: it is left out of "
            "the lists\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

// Stored answers whose digits stand in the first places of a digits-only
// picture and leave the last ones empty: what a spreadsheet's round trip
// leaves of a leading zero.
TEST_F(CheckCommand, AnswersThatLostTheirLeadingZeros) {
  // The three digit-only kinds are a picture of nines, a ZIP code and a telephone number. A5 has
  // an X in its picture, so its answer "1A01 " is not suspected although its last place is empty.
  scratch_.Write("z.pro",
                 "Title\nA1 Number\n\"99999\"\nm\nA2 ZIP\nZ\nm\nA3 Phone\nP\nm\n"
                 "A4 Work phone\nP\nm\nA5 Code\n\"9X999\"\nm\n");
  scratch_.Write("z.frm", "Form\n^A1 ^ ^A2 ^ ^A3         ^ ^A4         ^ ^A5 ^\n");
  // "1001 " fills four of five places and leaves the last one empty, as 01001 would without its
  // zero; the ZIP code beside it kept its zero and passes. A4 has an empty area code but a filled
  // last place, so it passes as well.
  scratch_.Write("Z.RSP", "T\n1001 \n01001\n(763) 555-010 \n(   ) 555-0101\n1A01 \n");
  scratch_.Write("z.ndx", IndexRecord("Z.RSP"));
  int status = -1;
  EXPECT_EQ(Check("z", status),
            "Z.RSP:2: warning: the answer to A1, \"1001 \", leaves the last digit places of "
            "\"99999\" empty: its leading zeros were probably lost (a spreadsheet drops them)\n"
            "Z.RSP:4: warning: the answer to A3, \"(763) 555-010 \", leaves the last digit "
            "places of \"(999) 999-9999\" empty: its leading zeros were probably lost (a "
            "spreadsheet drops them)\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}

TEST_F(CheckCommand, HelpFilesByTheIndexToolsRules) {
  scratch_.Write("h.pro", "Title\nA1 Name\n\"xxxx\"\nm\n");
  scratch_.Write("h.frm", "Form\n^A1 ^\n");
  // One more than the 78 characters allowed, the shortest line that is reported.
  const std::string tooLong(79, 'x');
  // The index in the directory is still that of kHelpText, but no index warning is expected while
  // the text itself has problems.
  scratch_.Write("VRNHELP.HLP", "#general help\ntext\n@\n#\nx\n@\n#GENERAL HELP\n" + tooLong +
                                    "\n@\n#last\nno at sign\n");
  int status = -1;
  EXPECT_EQ(Check("h", status),
            "VRNHELP.HLP: warning: the last message has no closing at sign\n"
            "VRNHELP.HLP:4: warning: empty topic name\n"
            "VRNHELP.HLP:7: warning: topic \"GENERAL HELP\" given twice\n"
            "VRNHELP.HLP:8: warning: over 78 characters, so the viewer would split it\n");
  EXPECT_EQ(status, batch::kCheckWarnings);

  // A good text with the index of another one.
  scratch_.Write("VRNHELP.HLP", std::string("#intro\nHello.\n@\n") + kHelpText);
  // The text is now well formed, so the index is compared. It was built before "#intro" was put in
  // front and no longer fits.
  EXPECT_EQ(Check("h", status),
            "VRNHELP.NDX: warning: is not the index of VRNHELP.HLP: help would show the wrong "
            "text; build it again with build_help_index\n");
  // With the index rebuilt from the same text, nothing is left to report: the output is empty and
  // the status is kCheckClean.
  scratch_.Write("VRNHELP.NDX", HelpIndexFor(std::string("#intro\nHello.\n@\n") + kHelpText));
  EXPECT_EQ(Check("h", status), "");
  EXPECT_EQ(status, batch::kCheckClean);
}

}  // namespace

// The fixture's unnamed namespace is closed above, but its names stay visible to the end of the
// file, so the test can still use it.
TEST_F(CheckCommand, AFormulaReadingAFieldWithoutANumberNamesItsKind) {
  scratch_.Write("k.pro",
                 "Kinds\nA1 Phone\nP\nm\nA2 Zip\nZ\nm\nA3 SSN\nS\nm\nA4 Born\nD\nm\n"
                 "B1 Sum\n=A1+A2+A3+A4\n\n");
  scratch_.Write("k.frm", "Form\n^A1^ ^A2^ ^A3^ ^A4^ ^B1 ^\n");
  int status = -1;
  EXPECT_EQ(Check("k", status),
            "k.pro:15: warning: the formula of B1 reads the telephone field A1, which has no "
            "number value: it counts as 0\n"
            "k.pro:15: warning: the formula of B1 reads the ZIP code field A2, which has no "
            "number value: it counts as 0\n"
            "k.pro:15: warning: the formula of B1 reads the social security field A3, which has "
            "no number value: it counts as 0\n"
            "k.pro:15: warning: the formula of B1 reads the date field A4, which has no number "
            "value: it counts as 0\n");
  EXPECT_EQ(status, batch::kCheckWarnings);
}
