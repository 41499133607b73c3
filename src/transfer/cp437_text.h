// Text between the PC character set of the files and UTF-8, through the
// platform's one code page table.
#pragma once

#include <string>
#include <string_view>

namespace transfer {

// Every byte as the Unicode character CP437 shows for it.
std::string Cp437ToUtf8(std::string_view bytes);
// The same, appended to `out`.
void AppendCp437AsUtf8(std::string& out, std::string_view bytes);

// UTF-8 text as CP437 bytes. False, with what is wrong at the 1-based
// character `position` in `error`, for a byte sequence that is not UTF-8 or
// a character CP437 lacks; `out` then holds the text before it.
[[nodiscard]] bool Utf8ToCp437(std::string_view text, std::string& out, size_t& position,
                               std::string& error);

}  // namespace transfer
