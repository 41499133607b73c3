// Reading the terminfo entry. A fixed list of capabilities is asked for by
// name, so start-up costs the same whatever the entry holds; padding marks
// ($<5>) are dropped, as no terminal of today needs them.
#include "platform/terminfo.h"

#include <unistd.h>

#include <cstring>

#include "platform/terminal_input.h"

// Last: its capability macros (lines, columns ...) would clash with names
// in the headers above, and with the record's own.
#include <term.h>
#undef lines

namespace platform::detail {
namespace {

std::string String(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  std::string out;
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return out;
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

bool Flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

int Number(const char* name) {
  const int n = tigetnum(const_cast<char*>(name));
  return n < 0 ? 0 : n;
}

}  // namespace

bool LoadTerminfo(const char* term, Terminfo& t, std::string& error) {
  int status = 0;
  if (term == nullptr || *term == '\0' || setupterm(term, STDOUT_FILENO, &status) != 0) {
    error = std::string("cannot open the terminal \"") + (term ? term : "") + "\"";
    return false;
  }
  t = Terminfo{};
  struct {
    std::string& value;
    const char* name;
  } strings[] = {
      {t.cup, "cup"},     {t.home, "home"},   {t.cr, "cr"},       {t.hpa, "hpa"},
      {t.vpa, "vpa"},     {t.cuf, "cuf"},     {t.cub, "cub"},     {t.cuu, "cuu"},
      {t.cud, "cud"},     {t.cuf1, "cuf1"},   {t.cub1, "cub1"},   {t.cuu1, "cuu1"},
      {t.cud1, "cud1"},   {t.clear, "clear"}, {t.el, "el"},       {t.ech, "ech"},
      {t.rep, "rep"},     {t.sgr0, "sgr0"},   {t.bold, "bold"},   {t.dim, "dim"},
      {t.rev, "rev"},     {t.smul, "smul"},   {t.rmul, "rmul"},   {t.blink, "blink"},
      {t.setaf, "setaf"}, {t.setab, "setab"}, {t.op, "op"},       {t.smacs, "smacs"},
      {t.rmacs, "rmacs"}, {t.enacs, "enacs"}, {t.acsc, "acsc"},   {t.civis, "civis"},
      {t.cnorm, "cnorm"}, {t.smcup, "smcup"}, {t.rmcup, "rmcup"}, {t.smkx, "smkx"},
      {t.rmkx, "rmkx"},   {t.bel, "bel"},
  };
  for (auto& s : strings) s.value = String(s.name);
  t.am = Flag("am");
  t.xenl = Flag("xenl");
  t.bce = Flag("bce");
  t.msgr = Flag("msgr");
  t.colors = Number("colors");
  t.ncv = Number("ncv");
  t.lines = Number("lines");
  t.cols = Number("cols");
  for (const char* const* name = KeyCapabilityNames(); *name; ++name) {
    std::string seq = String(*name);
    if (seq.size() >= 2 && seq[0] == '\033') t.keys.emplace_back(*name, std::move(seq));
  }
  del_curterm(cur_term);
  return true;
}

std::string Param(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return cap;
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s ? std::string(s) : std::string();
}

}  // namespace platform::detail
