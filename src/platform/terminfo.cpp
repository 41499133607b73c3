// Reading the terminfo entry: the capabilities the backend uses, through
// terminfo's capability variables, and the keys among its strings; padding
// marks ($<5>) are dropped, as no terminal of today needs them.
#include "platform/terminfo.h"

#include <unistd.h>

#include <cstring>

#include "platform/pc.h"

#include "platform/terminal_input.h"

// Last: its capability macros (lines, columns ...) would clash with names
// in the headers above, and with the record's own.
#include <term.h>
#undef lines
#undef columns

namespace platform::detail {
namespace {

std::string String(const char* s) {
  std::string out;
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return out;
  for (size_t i = 0; s[i]; ++i) {
    if (s[i] == '$' && s[i + 1] == '<') {
      const char* end = std::strchr(s + i, '>');
      if (end) {
        i = static_cast<size_t>(end - s);
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void Key(Terminfo& t, const char* name, const char* value) {
  Keystroke k;
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || value[0] != '\033' ||
      value[1] == '\0' || !CapKeystroke(name, k))
    return;
  t.keys.emplace_back(String(value), k);
}

}  // namespace

bool LoadTerminfo(const char* term, Terminfo& t, std::string& error) {
  int status = 0;
  if (term == nullptr || *term == '\0' || setupterm(term, STDOUT_FILENO, &status) != 0) {
    error = std::string("cannot open the terminal \"") + (term ? term : "") + "\"";
    return false;
  }
  t = Terminfo{};
  // The capability variables of the entry just read: no lookup by name.
  t.cup = String(cursor_address);
  t.home = String(cursor_home);
  t.cr = String(carriage_return);
  t.hpa = String(column_address);
  t.vpa = String(row_address);
  t.cuf = String(parm_right_cursor);
  t.cub = String(parm_left_cursor);
  t.cuu = String(parm_up_cursor);
  t.cud = String(parm_down_cursor);
  t.cuf1 = String(cursor_right);
  t.cub1 = String(cursor_left);
  t.cuu1 = String(cursor_up);
  t.cud1 = String(cursor_down);
  t.clear = String(clear_screen);
  t.el = String(clr_eol);
  t.ech = String(erase_chars);
  t.rep = String(repeat_char);
  t.sgr0 = String(exit_attribute_mode);
  t.bold = String(enter_bold_mode);
  t.dim = String(enter_dim_mode);
  t.rev = String(enter_reverse_mode);
  t.smul = String(enter_underline_mode);
  t.rmul = String(exit_underline_mode);
  t.blink = String(enter_blink_mode);
  t.setaf = String(set_a_foreground);
  t.setab = String(set_a_background);
  t.op = String(orig_pair);
  t.smacs = String(enter_alt_charset_mode);
  t.rmacs = String(exit_alt_charset_mode);
  t.enacs = String(ena_acs);
  t.acsc = String(acs_chars);
  t.civis = String(cursor_invisible);
  t.cnorm = String(cursor_normal);
  t.smcup = String(enter_ca_mode);
  t.rmcup = String(exit_ca_mode);
  t.smkx = String(keypad_xmit);
  t.rmkx = String(keypad_local);
  t.bel = String(bell);
  t.am = auto_right_margin > 0;
  t.xenl = eat_newline_glitch > 0;
  t.bce = back_color_erase > 0;
  t.msgr = move_standout_mode > 0;
  t.colors = max_colors > 0 ? max_colors : 0;
  t.ncv = no_color_video > 0 ? no_color_video : 0;
  // (By name: their variables' names are the record's own.)
  const int rows = tigetnum(const_cast<char*>("lines"));
  const int cols = tigetnum(const_cast<char*>("cols"));
  t.lines = rows > 0 ? rows : 0;
  t.cols = cols > 0 ? cols : 0;
  // The keys: the entry's string capabilities that name a PC key, standard
  // ones and extended ones (kLFT5 ...), in one pass over its strings.
  const int extended = CUR ext_Strings;
  const int standard = CUR num_Strings - extended;
  for (int i = 0; i < standard && strnames[i] != nullptr; ++i)
    if (strnames[i][0] == 'k') Key(t, strnames[i], CUR Strings[i]);
  const int firstName = CUR ext_Booleans + CUR ext_Numbers;
  for (int j = 0; j < extended; ++j)
    Key(t, CUR ext_Names[firstName + j], CUR Strings[standard + j]);
  del_curterm(cur_term);
  return true;
}

namespace {

// Most parameterised capabilities are text and decimal parameters
// (ESC [ %i %p1%d ; %p2%d H): those are formatted here, without the
// terminfo interpreter. False for anything else (conditions, arithmetic,
// %c ...), which the interpreter does.
bool FormatPlain(const std::string& cap, int p1, int p2, std::string& out) {
  out.clear();
  int add = 0;
  bool used = false;
  for (size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] != '%') {
      out += cap[i];
      continue;
    }
    if (i + 1 >= cap.size()) return false;
    const char next = cap[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next == 'i' && !used) {
      add = 1;
      ++i;
    } else if (next == 'p' && i + 4 < cap.size() && (cap[i + 2] == '1' || cap[i + 2] == '2') &&
               cap[i + 3] == '%' && cap[i + 4] == 'd') {
      out += std::to_string((cap[i + 2] == '1' ? p1 : p2) + add);
      used = true;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Param(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return cap;
  std::string out;
  if (FormatPlain(cap, p1, p2, out)) return out;
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s ? std::string(s) : std::string();
}

}  // namespace platform::detail
