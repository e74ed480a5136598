/*
 * Wraps the system calls saverpack needs on Linux, where /proc/self/exe leads to the folder the
 * engine is expected in.
 */
#include "saverpack/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include "saverpack/items.h"

namespace saverpack {

std::string DefaultEngine() {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) throw EPackError("cannot find the engine; give --engine");
  // readlink adds no terminating NUL, so the length bounds the text.
  return FolderOf(std::string(self, std::size_t(length))) + "/saverengine";
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/a" gives "/", and a bare name gives ".".
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

void MarkExecutable(const std::string& path) { ::chmod(path.c_str(), 0755); }

bool ErrorsGoToTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace saverpack
