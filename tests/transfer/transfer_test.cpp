// CSV records and their faults, and the text between CP437 and UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cases.h"
#include "transfer/answer_table.h"
#include "transfer/cp437_text.h"
#include "transfer/csv.h"
#include "transfer/formula_cells.h"
#include "transfer/spreadsheet_values.h"

namespace {

using Fields = std::vector<std::string>;

// Parses text that must be well formed and returns just the fields of each record. The checks are
// EXPECTs, so a parse failure is reported with its message and the caller's comparison still runs
// on whatever was read.
std::vector<Fields> Read(const std::string& text) {
  std::vector<transfer::CsvRecord> records;
  transfer::CsvError error;
  EXPECT_TRUE(transfer::ReadCsv(text, records, error)) << error.message;
  std::vector<Fields> fields;
  for (const transfer::CsvRecord& r : records) {
    // Rows count records from 1, not lines of text: in "name\n\n,\nlast" the record "last" is row
    // 3 although it stands on the fourth line.
    EXPECT_EQ(r.row, fields.size() + 1);
    fields.push_back(r.fields);
  }
  return fields;
}

TEST(Csv, ReadsQuotesLineEndsAndBlanks) {
  EXPECT_EQ(Read("a,b\r\nc, d \r\n"), (std::vector<Fields>{{"a", "b"}, {"c", " d "}}));
  // Inside quotes a doubled quote stands for one, and a comma or CR LF is data, so this text is
  // one record of three fields.
  EXPECT_EQ(Read("\"x\"\"y\",\"m\r\nn\",\"a,b\"\n"),
            (std::vector<Fields>{{"x\"y", "m\r\nn", "a,b"}}));
  // A byte-order mark is passed over; empty lines hold no record; the last
  // line may lack its line end; an empty field is a field.
  EXPECT_EQ(Read("\xEF\xBB\xBFname\n\n,\nlast"),
            (std::vector<Fields>{{"name"}, {"", ""}, {"last"}}));
}

TEST(Csv, FaultsGiveTheirRowAndColumn) {
  struct Case {
    const char* text;
    unsigned row;
    unsigned column;
  };
  const Case cases[] = {
      {"a,b\nc,d\"e\n", 2, 2},            // a quote inside an unquoted field
      {"a,b\n\"c\"x,d\n", 2, 1},          // text after a closing quote
      {"a,b\nc,\"never closed\n", 2, 2},  // the file ends inside quotes
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    SCOPED_TRACE(c.text);
    std::vector<transfer::CsvRecord> records;
    transfer::CsvError error;
    EXPECT_FALSE(transfer::ReadCsv(c.text, records, error));
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.column, c.column);
    EXPECT_FALSE(error.message.empty());
  });
}

// Text read in pieces gives the records the whole text gives, wherever the
// pieces break (inside a byte-order mark, a quoted line end, a doubled quote).
TEST(Csv, PiecesReadAsTheWhole) {
  const std::string text = "\xEF\xBB\xBFname,A1\r\n\"a,\"\"b\"\"\",\"x\r\ny\"\nlast,";
  const std::vector<Fields> whole = Read(text);
  ASSERT_EQ(whole, (std::vector<Fields>{{"name", "A1"}, {"a,\"b\"", "x\r\ny"}, {"last", ""}}));
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    transfer::CsvReader reader;
    std::vector<transfer::CsvRecord> records;
    transfer::CsvError error;
    ASSERT_TRUE(reader.Read(std::string_view(text).substr(0, cut), records, error));
    ASSERT_TRUE(reader.Read(std::string_view(text).substr(cut), records, error));
    ASSERT_TRUE(reader.Finish(records, error));
    std::vector<Fields> fields;
    for (const transfer::CsvRecord& r : records) fields.push_back(r.fields);
    EXPECT_EQ(fields, whole);
    EXPECT_EQ(records.back().row, 3u);
  }
}

// What no table of answers holds stops the reading where it is, so that
// its memory stays bounded: a value past the limit (quoted or not), a row
// of too many values, a NUL byte.
TEST(Csv, TextThatIsNoTableStopsTheReading) {
  const std::string longValue(transfer::kMostCsvFieldBytes + 1, 'v');
  const std::string manyValues(transfer::kMostCsvFields, ',');
  struct Case {
    std::string text;
    unsigned row;
    unsigned column;
    const char* says;
  };
  const Case cases[] = {
      {"a,b\nc," + longValue + "\n", 2, 2, "longer than 4096 bytes"},
      {"a,b\nc,\"" + longValue + longValue, 2, 2, "longer than 4096 bytes"},
      {"a\n" + manyValues + "\n", 2, transfer::kMostCsvFields + 1, "more than 8192 values"},
      {std::string("a,b\nc,d\0e\n", 10), 2, 2, "NUL byte"},
      {std::string(3, '\0'), 1, 1, "NUL byte"},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    SCOPED_TRACE(c.says);
    std::vector<transfer::CsvRecord> records;
    transfer::CsvError error;
    EXPECT_FALSE(transfer::ReadCsv(c.text, records, error));
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  });
  // A value of the limit itself is read.
  const std::vector<Fields> fields = Read(std::string(transfer::kMostCsvFieldBytes, 'v'));
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0][0].size(), transfer::kMostCsvFieldBytes);
}

// A spreadsheet set to a language with a decimal comma writes semicolons:
// the header says which, and the rest is read with it, quotes and all,
// wherever the pieces break.
TEST(Csv, SeparatorTakenFromTheHeader) {
  struct Case {
    std::string text;
    char delimiter;
    std::vector<Fields> fields;
  };
  const std::vector<Case> cases = {
      {"name;A1;A2\r\nx;1,50;\"a;b\"\r\n", ';', {{"name", "A1", "A2"}, {"x", "1,50", "a;b"}}},
      {"\xEF\xBB\xBFname;A1\ny;2\n", ';', {{"name", "A1"}, {"y", "2"}}},
      {"name,A1\nx;y,z\n", ',', {{"name", "A1"}, {"x;y", "z"}}},
      // Semicolons inside quotes are not counted; a tie is a comma.
      {"\"a;b;c\",d\n1,2\n", ',', {{"a;b;c", "d"}, {"1", "2"}}},
      {"a;b,c\n", ',', {{"a;b", "c"}}},
      // Empty lines before the header; a header of one column, no line end.
      {"\r\n\r\nname;A1\r\nx;y", ';', {{"name", "A1"}, {"x", "y"}}},
      {"name", ',', {{"name"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (size_t cut = 0; cut <= c.text.size(); ++cut) {
      transfer::CsvReader reader(transfer::kDetectDelimiter);
      std::vector<transfer::CsvRecord> records;
      transfer::CsvError error;
      ASSERT_TRUE(reader.Read(std::string_view(c.text).substr(0, cut), records, error));
      ASSERT_TRUE(reader.Read(std::string_view(c.text).substr(cut), records, error));
      ASSERT_TRUE(reader.Finish(records, error)) << error.message;
      EXPECT_EQ(reader.Delimiter(), c.delimiter) << cut;
      std::vector<Fields> fields;
      for (const transfer::CsvRecord& r : records) fields.push_back(r.fields);
      EXPECT_EQ(fields, c.fields) << cut;
    }
  }
  // A separator given is used whatever the header holds.
  std::vector<transfer::CsvRecord> records;
  transfer::CsvError error;
  ASSERT_TRUE(transfer::ReadCsv("a;b;c,d\n", records, error, ','));
  EXPECT_EQ(records[0].fields, (Fields{"a;b;c", "d"}));
  ASSERT_TRUE(transfer::ReadCsv("a,b,c;d\n", records, error, ';'));
  EXPECT_EQ(records[0].fields, (Fields{"a,b,c", "d"}));
}

TEST(SpreadsheetValues, DigitsWhateverTheSeparators) {
  struct Case {
    const char* value;
    const char* picture;
    const char* digits;  // nullptr: not lined up
  };
  const Case cases[] = {
      {"763-555-0101", "(999) 999-9999", "7635550101"},
      {"763.555.0101", "(999) 999-9999", "7635550101"},
      {"(763)555 0101", "(999) 999-9999", "7635550101"},
      {"7635550101", "(999) 999-9999", "7635550101"},
      {"078 05 1120", "999-99-9999", "078051120"},
      {"55401", "99999", "55401"},
      {"763-555-010", "(999) 999-9999", nullptr},    // a digit short
      {"763-555-01011", "(999) 999-9999", nullptr},  // one too many
      {"+1 763 555 0101", "(999) 999-9999", nullptr},
      {"763x555x0101", "(999) 999-9999", nullptr},
      {"AB-12", "AA-99", nullptr},  // letters go under that picture
      {"12.50", "#####.##", nullptr},
      {"", "99999", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<std::string> digits = transfer::DigitsForPicture(c.value, c.picture);
    if (c.digits == nullptr) {
      EXPECT_FALSE(digits.has_value()) << *digits;
    } else {
      EXPECT_EQ(digits.value_or("(none)"), c.digits);
    }
  }
}

TEST(SpreadsheetValues, DatesInTheFieldsOrder) {
  struct Case {
    const char* value;
    const char* field;  // nullptr: left as it is
  };
  const Case cases[] = {
      {"1/5/26", "01/05/26"},     {"12/31/99", "12/31/99"},
      {"01/05/2026", "01/05/26"}, {"1/5/2026", "01/05/26"},
      {"2026-01-05", "01/05/26"}, {" 2026-12-31 ", "12/31/26"},
      {"01/05/26", "01/05/26"},   {"1/5/262", nullptr},
      {"2026-1-5", nullptr},      {"05.01.26", nullptr},
      {"1/5", nullptr},           {"2026-01-05T10:00", nullptr},
      {"123/5/26", nullptr},      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<std::string> date = transfer::DateAsField(c.value);
    if (c.field == nullptr) {
      EXPECT_FALSE(date.has_value()) << *date;
    } else {
      EXPECT_EQ(date.value_or("(none)"), c.field);
    }
  }
}

TEST(Csv, LinesReadBackAsTheyWereWritten) {
  // A comma, a quote or a line break makes a field quoted; the empty field and the one with outer
  // blanks are written bare.
  const Fields fields = {"plain", "a,b", "say \"hi\"", "two\r\nlines", "", " blank "};
  const std::string line = transfer::CsvLine(fields);
  EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",, blank \r\n");
  EXPECT_EQ(Read(line), (std::vector<Fields>{fields}));
}

TEST(Cp437Text, RoundTripOfEveryByte) {
  std::string all;
  // Byte 0 is left out. The counter is an int because a uint8_t would wrap before reaching 256 and
  // never end the loop.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = transfer::Cp437ToUtf8(all);
  std::string back;
  size_t position = 0;
  std::string error;
  ASSERT_TRUE(transfer::Utf8ToCp437(utf8, back, position, error)) << error;
  // Equality also shows that no two of these bytes share a UTF-8 form, since one of them would
  // then come back as the other.
  EXPECT_EQ(back, all);
  // A hex escape runs on through every hex digit, so these literals rely on the blank after \x89
  // and the l after \x81 to end it.
  EXPECT_EQ(transfer::Cp437ToUtf8("Zo\x89 M\x81ller"), "Zoë Müller");
}

TEST(Cp437Text, RefusesWhatThePcCannotHold) {
  struct Case {
    std::string text;
    size_t position;
    const char* mentions;
  };
  const Case cases[] = {
      {"ok \xE2\x9C\x93", 4, "U+2713"},   // a check mark: not in the code page
      {"ab\xC3", 3, "not UTF-8"},         // cut in the middle of a character
      {"\xC0\xAF", 1, "not UTF-8"},       // an overlong form of "/"
      {"x\xED\xA0\x80", 2, "not UTF-8"},  // a surrogate
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    SCOPED_TRACE(c.text);
    std::string out;
    size_t position = 0;
    std::string error;
    EXPECT_FALSE(transfer::Utf8ToCp437(c.text, out, position, error));
    EXPECT_EQ(position, c.position);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  });
}

TEST(AnswerTable, CsvHeaderAndJsonObjects) {
  const std::vector<transfer::FieldColumn> columns = {{"A1", "Name", "text"},
                                                      {"B1", "Total, net", "formula"}};
  const std::vector<transfer::AnswerRow> rows = {
      {"SMITH.RSP", "Smith, Mary", "01/02/26", "10:00", {"Mary", "12.50"}}};
  EXPECT_EQ(transfer::AnswerTableCsv(columns, rows, true),
            "name,title,date,time,A1,B1\r\n"
            "SMITH.RSP,\"Smith, Mary\",01/02/26,10:00,Mary,12.50\r\n");
  EXPECT_EQ(transfer::AnswerTableCsv(columns, rows, true, transfer::HeaderRows::Labels),
            "name,title,date,time,Name,\"Total, net\"\r\n"
            "SMITH.RSP,\"Smith, Mary\",01/02/26,10:00,Mary,12.50\r\n");
  EXPECT_EQ(transfer::AnswerTableCsv(columns, {}, true, transfer::HeaderRows::Both),
            "name,title,date,time,A1,B1\r\nname,title,date,time,Name,\"Total, net\"\r\n");
  EXPECT_EQ(transfer::AnswerTableJson(columns, rows),
            "[\n"
            "  {\n"
            "    \"name\": \"SMITH.RSP\",\n"
            "    \"title\": \"Smith, Mary\",\n"
            "    \"date\": \"01/02/26\",\n"
            "    \"time\": \"10:00\",\n"
            "    \"fields\": [\n"
            "      {\n"
            "        \"field\": \"A1\",\n"
            "        \"label\": \"Name\",\n"
            "        \"kind\": \"text\",\n"
            "        \"value\": \"Mary\"\n"
            "      },\n"
            "      {\n"
            "        \"field\": \"B1\",\n"
            "        \"label\": \"Total, net\",\n"
            "        \"kind\": \"formula\",\n"
            "        \"value\": 12.50,\n"
            "        \"text\": \"12.50\"\n"
            "      }\n"
            "    ]\n"
            "  }\n"
            "]\n");
  EXPECT_EQ(transfer::AnswerTableJson(columns, {}), "[]\n");
}

// A number or formula field's value is a JSON number when its text is one
// (null for an empty answer or the stars of an error); every text is
// escaped as JSON wants it.
TEST(AnswerTable, JsonNumbersAndEscapes) {
  const std::vector<transfer::FieldColumn> columns = {{"A1", "Say \"x\"\\\n\x01", "text"},
                                                      {"B1", "N", "number"}};
  struct Case {
    const char* text;
    const char* value;
  };
  const Case cases[] = {{"-0.50", "-0.50"}, {"1200", "1200"}, {"", "null"},
                        {"*****", "null"},  {"007", "null"},  {"1.", "null"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string json =
        transfer::AnswerTableJson(columns, {{"R.RSP", "t", "d", "h", {"x", c.text}}});
    EXPECT_NE(json.find("\"label\": \"Say \\\"x\\\"\\\\\\n\\u0001\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"value\": " + std::string(c.value) + ",\n        \"text\": \"" + c.text +
                        "\"\n"),
              std::string::npos)
        << json;
  }
}

// Cells a spreadsheet would run get a ' before them, and the import takes
// exactly that ' away: every cell comes back as it was.
TEST(FormulaCells, GuardedForSpreadsheetsAndGivenBack) {
  struct Case {
    const char* cell;
    const char* written;
  } cases[] = {
      {"=HYPERLINK(\"http://x/?\"&A1)", "'=HYPERLINK(\"http://x/?\"&A1)"},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "'\r=1"},
      {"-", "'-"},
      {"+", "'+"},
      {"-12.50", "-12.50"},  // numbers stay numbers
      {"+7", "+7"},
      {"-.5", "-.5"},
      {"-1.2.3", "'-1.2.3"},
      {"'=x", "''=x"},  // a guarded-looking cell of its own gets one more
      {"''@x", "'''@x"},
      {"'x", "'x"},
      {"'", "'"},
      {"", ""},
      {"Mary", "Mary"},
      {"a=b", "a=b"},
      {"(555) 123-4567", "(555) 123-4567"},
  };
  test::ForEachCase(cases, &Case::cell, [&](const Case& c) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(transfer::GuardFormulaCell(c.cell), c.written);
    EXPECT_EQ(transfer::UnguardFormulaCell(c.written), c.cell);
  });
  // A ' of the user's own, with nothing a sheet runs after it, stays.
  EXPECT_EQ(transfer::UnguardFormulaCell("'-12.50"), "'-12.50");
  EXPECT_EQ(transfer::UnguardFormulaCell("'Mary"), "'Mary");

  const std::vector<transfer::FieldColumn> columns = {{"A1", "Name", "text"}};
  const std::vector<transfer::AnswerRow> rows = {{"=N", "@T", "01/02/26", "10:00", {"=1+1"}}};
  EXPECT_EQ(transfer::AnswerTableCsv(columns, rows, true),
            "name,title,date,time,A1\r\n'=N,'@T,01/02/26,10:00,'=1+1\r\n");
  EXPECT_EQ(transfer::AnswerTableCsv(columns, rows, false),
            "name,title,date,time,A1\r\n=N,@T,01/02/26,10:00,=1+1\r\n");
}

}  // namespace
