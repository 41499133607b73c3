// The key notation shared by tests, automation and bug reports: a text in
// which every byte is the key of that character, line ends are ignored, and
// <Name> tokens stand for the other keys (and <Snap> for a snapshot).
#include <string>

#include "platform/keycodes.h"
#include "platform/pc.h"
#include "platform/text.h"

namespace platform {
namespace {

// A token as an error message shows it: the script is anybody's file, and a
// terminal takes the bytes of a message on standard error as its own
// commands. Control characters, DEL and bytes past ASCII (C1 controls among
// them) are written as \xHH, a backslash as \\; a long token is cut.
std::string Escaped(std::string_view token) {
  constexpr size_t kShown = 40;
  std::string out;
  for (size_t i = 0; i < token.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (token.size() > kShown) out += "...";
  return out;
}

// The item a token (the text between < and >) stands for; false if none.
bool ParseToken(std::string_view token, ScriptItem& item, std::string& why) {
  item = ScriptItem{};
  if (EqualsNoCase(token, "Snap")) {
    item.kind = ScriptItem::Snap;
    return true;
  }
  for (const NamedKey& k : NamedKeys())
    if (EqualsNoCase(token, k.name)) {
      item.keyCode = k.keyCode;
      return true;
    }
  if (token.size() == 3 && token[1] == '-' && IsLetter(token[2])) {
    const char letter = ToLower(token[2]);
    const char mod = ToUpper(token[0]);
    if (mod == 'A') {
      item.keyCode = ExtendedKey(AltLetterScan(letter));
      return true;
    }
    if (mod == 'C') {
      item.keyCode = static_cast<uint16_t>(letter - 'a' + 1);
      return true;
    }
  }
  if (!token.empty() && token.size() <= 5 &&
      token.find_first_not_of("0123456789") == std::string_view::npos) {
    const int n = std::stoi(std::string(token));
    if (n < 1 || n > 511) {
      why = "key code " + std::string(token) + " is not between 1 and 511";
      return false;
    }
    item.keyCode = static_cast<uint16_t>(n);
    return true;
  }
  why = "unknown key name <" + Escaped(token) + ">";
  return false;
}

}  // namespace

bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, std::string& error) {
  items.clear();
  error.clear();
  int line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
      continue;
    }
    if (c == '\r') continue;
    if (c == '\0') {
      // No key has the character 0 (that byte marks an extended key).
      error = "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
              ": a NUL byte is not a key";
      items.clear();
      return false;
    }
    if (c != '<') {
      items.push_back(ScriptItem{ScriptItem::Key, static_cast<uint8_t>(c)});
      continue;
    }
    const std::string where =
        "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) + ": ";
    const size_t close = text.find_first_of(">\r\n", i + 1);
    if (close == std::string_view::npos || text[close] != '>') {
      error = where + "'<' without '>' on its line (write <lt> for the character <)";
      items.clear();
      return false;
    }
    ScriptItem item;
    std::string why;
    if (!ParseToken(text.substr(i + 1, close - i - 1), item, why)) {
      error = where + why;
      items.clear();
      return false;
    }
    items.push_back(item);
    i = close;
  }
  return true;
}

std::string KeyNotation(uint16_t keyCode) {
  for (const NamedKey& k : NamedKeys())
    if (k.keyCode == keyCode) return std::string("<") + k.name + ">";
  if (keyCode >= 1 && keyCode <= 26) return std::string("<C-") + char('a' + keyCode - 1) + ">";
  if (keyCode >= 32 && keyCode <= 126) return std::string(1, static_cast<char>(keyCode));
  if (keyCode > 256 && keyCode < 512)
    for (char letter = 'a'; letter <= 'z'; ++letter)
      if (ExtendedKey(AltLetterScan(letter)) == keyCode) return std::string("<A-") + letter + ">";
  return "<" + std::to_string(keyCode) + ">";
}

}  // namespace platform
