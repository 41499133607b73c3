// libxlsxwriter is loaded when a workbook is first written, not when the
// program starts: linked in, it and zlib would cost the dynamic loader time
// at every start of a program that almost never exports a workbook. Each
// function the writer calls is defined here; its first call looks the real
// one up in the library LoadXlsxLibrary opened. The compiler checks every
// definition against the library's own header.
#include "transfer/xlsx_library.h"

#include <dlfcn.h>

#include <type_traits>

#include "xlsxwriter.h"

namespace transfer {
namespace {

void*& Library() {
  static void* library = nullptr;
  return library;
}

}  // namespace

bool LoadXlsxLibrary(std::string& error) {
  if (Library() != nullptr) return true;
  Library() = ::dlopen(VORN_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (Library() != nullptr) return true;
  const char* why = ::dlerror();
  error = std::string("cannot load " VORN_XLSXWRITER_SONAME ": ") + (why ? why : "not found") +
          " (install libxlsxwriter)";
  return false;
}

namespace {

// Every function is looked up in a library that LoadXlsxLibrary opened, so
// a function it lacks is a library of another version: the call fails as
// the library's own calls fail, with a null or an error.
void* Find(const char* name) {
  return Library() != nullptr ? ::dlsym(Library(), name) : nullptr;
}

}  // namespace
}  // namespace transfer

// One function: its return type, name, parameters, the names of its
// arguments, and what it gives back when the library lacks it.
#define VORN_LAZY(ret, name, params, args, missing)                                       \
  static_assert(std::is_same_v<decltype(&name), ret(*) params>, #name " does not match"); \
  extern "C" ret name params {                                                            \
    static const auto real = reinterpret_cast<ret(*) params>(transfer::Find(#name));      \
    if (real == nullptr) return missing;                                                  \
    return real args;                                                                     \
  }

VORN_LAZY(lxw_workbook*, workbook_new_opt, (const char* filename, lxw_workbook_options* options),
          (filename, options), nullptr)
VORN_LAZY(lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * workbook, const char* sheetname),
          (workbook, sheetname), nullptr)
VORN_LAZY(lxw_format*, workbook_add_format, (lxw_workbook * workbook), (workbook), nullptr)
VORN_LAZY(lxw_error, workbook_close, (lxw_workbook * workbook), (workbook),
          LXW_ERROR_MEMORY_MALLOC_FAILED)
VORN_LAZY(lxw_error, worksheet_write_string,
          (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char* string,
           lxw_format* format),
          (worksheet, row, col, string, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
VORN_LAZY(lxw_error, worksheet_write_number,
          (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, double number,
           lxw_format* format),
          (worksheet, row, col, number, format), LXW_ERROR_MEMORY_MALLOC_FAILED)
VORN_LAZY(char*, lxw_strerror, (lxw_error error_num), (error_num), nullptr)

// A format without its number format would show numbers with the
// spreadsheet's own decimals; there is nothing to give back.
static_assert(std::is_same_v<decltype(&format_set_num_format), void (*)(lxw_format*, const char*)>);
extern "C" void format_set_num_format(lxw_format* format, const char* num_format) {
  static const auto real =
      reinterpret_cast<void (*)(lxw_format*, const char*)>(transfer::Find("format_set_num_format"));
  if (real != nullptr) real(format, num_format);
}
