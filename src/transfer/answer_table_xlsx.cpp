// The answer table as a workbook (see answer_table.h). The library writes
// the workbook to a file of its own choosing only: it is made in a private
// directory of the temporary directory, read back and removed, and the
// caller writes the bytes where they go through the file layer.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "transfer/answer_table.h"
#include "transfer/xlsx_library.h"
#include "xlsxwriter.h"

namespace transfer {
namespace {

// A spreadsheet keeps 15 significant digits of a number; a value with more
// goes in as text rather than changed.
constexpr size_t kMostNumberDigits = 15;

// The decimals of `text` when it is a number a spreadsheet holds exactly as
// written ("-345.08", "12"), else -1.
int NumberDecimals(const std::string& text) {
  size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  size_t digits = 0;
  size_t significant = 0;
  int decimals = -1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return -1;
    ++digits;
    if (significant > 0 || c != '0') ++significant;
    if (decimals >= 0) ++decimals;
  }
  if (digits == 0 || significant > kMostNumberDigits || decimals == 0) return -1;
  return decimals < 0 ? 0 : decimals;
}

// A private directory for the library's files, removed with them.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir != nullptr && *dir ? dir : "/tmp") + "/vornforms-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Sheet {
 public:
  Sheet(lxw_workbook* workbook, lxw_worksheet* sheet) : workbook_(workbook), sheet_(sheet) {}

  // A text cell, and one formatted as text, so that what is typed into it in
  // the spreadsheet stays text too.
  void Text(lxw_row_t row, lxw_col_t column, const std::string& text) {
    if (!text.empty())
      Check(worksheet_write_string(sheet_, row, column, text.c_str(), TextFormat()));
  }
  // A number shown with the decimals it was written with; anything else as
  // text (the stars of a formula's error value).
  void Number(lxw_row_t row, lxw_col_t column, const std::string& text) {
    const int decimals = NumberDecimals(text);
    if (decimals < 0) return Text(row, column, text);
    Check(worksheet_write_number(sheet_, row, column, std::strtod(text.c_str(), nullptr),
                                 NumberFormat(decimals)));
  }
  lxw_error Status() const { return status_; }

 private:
  void Check(lxw_error status) {
    if (status_ == LXW_NO_ERROR) status_ = status;
  }
  lxw_format* TextFormat() {
    if (text_ == nullptr) {
      text_ = workbook_add_format(workbook_);
      format_set_num_format(text_, "@");
    }
    return text_;
  }
  lxw_format* NumberFormat(int decimals) {
    lxw_format*& format = numbers_[decimals];
    if (format == nullptr) {
      format = workbook_add_format(workbook_);
      const std::string pattern = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
      format_set_num_format(format, pattern.c_str());
    }
    return format;
  }

  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  lxw_format* text_ = nullptr;
  std::map<int, lxw_format*> numbers_;
  lxw_error status_ = LXW_NO_ERROR;
};

bool IsNumberKind(const std::string& kind) {
  return kind == "number" || kind == "formula";
}

}  // namespace

bool AnswerTableXlsx(const std::vector<FieldColumn>& columns, const std::vector<AnswerRow>& rows,
                     std::string& out, std::string& error) {
  if (!LoadXlsxLibrary(error)) return false;
  const ScratchDirectory scratch;
  if (scratch.path().empty()) {
    error = "cannot make a temporary directory for the workbook";
    return false;
  }
  const std::string file = scratch.path() + "/answers.xlsx";
  lxw_workbook_options options{};
  options.tmpdir = const_cast<char*>(scratch.path().c_str());
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  lxw_worksheet* worksheet = workbook ? workbook_add_worksheet(workbook, "Answers") : nullptr;
  if (worksheet == nullptr) {
    if (workbook != nullptr) workbook_close(workbook);
    error = "cannot make the workbook";
    return false;
  }
  Sheet sheet(workbook, worksheet);
  const std::vector<std::string> heads = {"name", "title", "date", "time"};
  for (size_t i = 0; i < heads.size(); ++i) sheet.Text(0, static_cast<lxw_col_t>(i), heads[i]);
  for (size_t i = 0; i < columns.size(); ++i) {
    sheet.Text(0, static_cast<lxw_col_t>(heads.size() + i), columns[i].field);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const AnswerRow& row = rows[r];
    const auto at = static_cast<lxw_row_t>(r + 1);
    const std::string fixed[] = {row.name, row.title, row.date, row.time};
    for (size_t i = 0; i < heads.size(); ++i) sheet.Text(at, static_cast<lxw_col_t>(i), fixed[i]);
    for (size_t i = 0; i < columns.size() && i < row.values.size(); ++i) {
      const auto column = static_cast<lxw_col_t>(heads.size() + i);
      if (IsNumberKind(columns[i].kind)) {
        sheet.Number(at, column, row.values[i]);
      } else {
        sheet.Text(at, column, row.values[i]);
      }
    }
  }
  lxw_error status = sheet.Status();
  const lxw_error closed = workbook_close(workbook);
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR) {
    const char* why = lxw_strerror(status);
    error = std::string("cannot make the workbook: ") + (why != nullptr ? why : "error");
    return false;
  }
  const platform::Status read = platform::DosReadFile(file, out);
  if (!read) error = read.message();
  return read.ok();
}

}  // namespace transfer
