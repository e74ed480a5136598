#include "saverpack/system.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

#include "saverpack/items.h"

namespace saverpack {

std::string DefaultEngine() {
  char self[MAX_PATH + 1];
  const DWORD length = ::GetModuleFileNameA(nullptr, self, sizeof self);
  if (length == 0 || length >= sizeof self) throw EPackError("cannot find the engine; give --engine");
  return FolderOf(std::string(self, length)) + "\\saverengine.exe";
}

// "\" and "/" both separate folders; a drive's root keeps its separator ("C:\"), a bare
// drive-relative name ("C:Name.txt") lies in that drive's current folder ("C:").
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  if (slash == std::string::npos) return drive ? path.substr(0, 2) : ".";
  return path.substr(0, slash == drive ? slash + 1 : slash);
}

// Windows runs any file named .scr; there is no mark to set.
void MarkExecutable(const std::string&) {}

bool ErrorsGoToTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

}  // namespace saverpack
