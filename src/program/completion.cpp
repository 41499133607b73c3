// The shells' completion scripts, written from the option table.
#include "program/completion.h"

#include <vector>

#include "program/command_line.h"

namespace program {

namespace {

// A value that names a file: the files of the directory complete it.
bool NamesFiles(const OptionFacts& option) {
  const std::string& v = option.valueName;
  // An option with a fixed set of choices never gets here, since both script writers test choices
  // first. "FILE" matches anywhere in the value name, the other two only as the whole name, so an
  // option with a different value name gets no file completion.
  return v.find("FILE") != std::string::npos || v == "DEST" || v == "NAME,...";
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  // The shells split the result at spaces again, so no word may hold a space itself.
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// Inside '...' of a shell: a ' closes the quote, gives itself, reopens it.
std::string SingleQuoted(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

std::string BashScript(const std::vector<OptionFacts>& options) {
  std::vector<std::string> words, valued, fileValued, freeValued;
  std::string choiceCases;
  for (const OptionFacts& o : options) {
    for (const std::string& name : o.names) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      const bool longName = name.rfind("--", 0) == 0;
      if (!o.takesValue) {
        words.push_back(name);
      } else if (o.valueOptional) {
        words.push_back(name);
        // The value of such an option counts only after "=", so both forms are offered. The name
        // stays out of `valued`, or the word after it would be completed as its value.
        words.push_back(name + "=");
      } else {
        // A long name is offered with its "=", a short one bare, its value being the next word.
        words.push_back(longName ? name + "=" : name);
        valued.push_back(name);
      }
      if (!o.takesValue) continue;
      // Each name with a value gets a case arm of one of three kinds. A choices arm only sets
      // `words` and runs on to the compgen below the case; the other two arms return at once.
      if (!o.choices.empty())
        choiceCases += "    " + name + ") words=\"" + Join(o.choices) + "\" ;;\n";
      else if (NamesFiles(o))
        fileValued.push_back(name);
      else
        freeValued.push_back(name);
    }
  }
  auto alternatives = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : "|") + n;
    return text;
  };
  // The script first works out whose value is being typed. If "=" does not break words,
  // --format=js arrives whole and splits into option --format, prefix --format= and cur js;
  // compgen matches js alone, and -P puts the prefix back because the result replaces the whole
  // word. The spaces around the joined names let $prev match only a complete name. A lone match
  // ending in "=" gets no space after it, so the value can follow directly.
  return "# bash completion for vornforms, made by `vornforms --completion=bash`.\n"
         "_vornforms() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev= option= prefix= words=\n"
         "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
         "  COMPREPLY=()\n"
         "  # With = among the word breaks, --format=js comes as --format, =, js.\n"
         "  if [[ $cur == = ]]; then\n"
         "    option=$prev cur=\n"
         "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
         "    option=${COMP_WORDS[COMP_CWORD - 2]}\n"
         "  elif [[ $cur == --*=* ]]; then\n"
         "    option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}\n"
         "  elif [[ \" " +
         Join(valued) +
         " \" == *\" $prev \"* ]]; then\n"
         "    option=$prev\n"
         "  fi\n"
         "  case $option in\n" +
         choiceCases + "    " + alternatives(fileValued) +
         ")\n"
         "      compopt -o filenames 2>/dev/null\n"
         "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
         "      return ;;\n"
         "    " +
         alternatives(freeValued) +
         ") return ;;\n"
         "  esac\n"
         "  if [[ -n $option && -n $words ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -P \"$prefix\" -W \"$words\" -- \"$cur\")\n"
         "  elif [[ $cur == -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"" +
         Join(words) +
         "\" -- \"$cur\")\n"
         "    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace "
         "2>/dev/null\n"
         "  else\n"
         "    # PROMPTFILE and FORMFILE: the prompt and form files, and directories.\n"
         "    compopt -o filenames 2>/dev/null\n"
         "    mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"\n"
         "      compgen -f -X '!*.[pP][rR][oO]' -- \"$cur\"\n"
         "      compgen -f -X '!*.[fF][rR][mM]' -- \"$cur\")\n"
         "  fi\n"
         "  return 0\n"
         "}\n"
         "complete -F _vornforms vornforms\n";
}

// The text of a description between [ and ] of _arguments.
std::string ZshDescription(const std::string& text) {
  std::string out;
  for (char c : text) {
    // These escapes must come before the quoting: done afterwards, they would double the backslash
    // that SingleQuoted writes for a quote.
    if (c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return SingleQuoted(out);
}

std::string ZshScript(const std::vector<OptionFacts>& options) {
  std::string script =
      "#compdef vornforms\n"
      "# zsh completion for vornforms, made by `vornforms --completion=zsh`.\n"
      "_arguments -s -S \\\n";
  for (const OptionFacts& o : options) {
    std::string value;
    if (o.takesValue) {
      // An empty list: zsh expects a value here but has none to offer.
      std::string action = "( )";
      if (!o.choices.empty())
        action = "(" + Join(o.choices) + ")";
      else if (NamesFiles(o))
        action = "_files";
      value = ":" + SingleQuoted(o.valueName) + ":" + action;
    }
    // To _arguments "=-" means the value must follow "=" in the same word, while "=" also allows
    // it as the next argument.
    const std::string equals = !o.takesValue ? "" : o.valueOptional ? "=-" : "=";
    const std::string description = "[" + ZshDescription(o.description) + "]";
    if (o.names.size() > 1) {
      // -h and --help: either excludes the other.
      std::string names;
      for (const std::string& n : o.names) names += (names.empty() ? "" : ",") + n + equals;
      // The braces stand outside the quotes so that zsh expands them: '(-h
      // --help)'{-h,--help}'[text]' becomes one specification per name.
      script += "  '(" + Join(o.names) + ")'{" + names + "}'" + description + value + "' \\\n";
    } else {
      script += "  '" + o.names[0] + equals + description + value + "' \\\n";
    }
  }
  // Every option line ends in a backslash, so these two must come last; the final one has none and
  // ends the command.
  script +=
      "  '1:prompt file:_files -g \"*.(#i)pro(-.)\"' \\\n"
      "  '2:form file:_files -g \"*.(#i)frm(-.)\"'\n";
  return script;
}

}  // namespace

// The shell's name must match exactly. On failure `script` is left as it was, on success `error`
// is.
bool CompletionScript(const std::string& shell, std::string& script, std::string& error) {
  const std::vector<OptionFacts> options = Options();
  if (shell == "bash") {
    script = BashScript(options);
  } else if (shell == "zsh") {
    script = ZshScript(options);
  } else {
    error = "option --completion takes bash or zsh, not " + shell;
    return false;
  }
  return true;
}

}  // namespace program
