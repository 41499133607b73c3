// File-name rules. A "/" separates directories on this system, so the "."
// that starts an extension is looked for only in the last component: a
// directory such as "../forms" or "~/my.forms" must not be taken for the
// start of an extension. A backslash is an ordinary character.
#include "app/file_names.h"

#include "app/shell_state.h"

namespace app {

namespace {

// Position of the first "." of the last component, or npos.
size_t ExtensionDot(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return name.find('.', start);
}

}  // namespace

std::string AddDefaultExtension(const std::string& name, const char* extension) {
  if (ExtensionDot(name) != std::string::npos) return name;
  return name + extension;
}

std::string ReplaceExtension(const std::string& name, const char* extension) {
  size_t dot = ExtensionDot(name);
  if (dot == std::string::npos) return name + extension;
  return name.substr(0, dot) + extension;
}

void DeriveFileNames(const char* promptArgument, const char* formArgument) {
  gShell.promptFileName = AddDefaultExtension(promptArgument, ".pro");
  gShell.indexFileName = ReplaceExtension(promptArgument, ".ndx");
  if (formArgument != nullptr)
    gShell.formFileName = AddDefaultExtension(formArgument, ".frm");
  else
    gShell.formFileName = ReplaceExtension(promptArgument, ".frm");
}

std::string ShownName(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  if (room <= 3) return name.substr(name.size() - room);
  return "..." + name.substr(name.size() - (room - 3));
}

}  // namespace app
