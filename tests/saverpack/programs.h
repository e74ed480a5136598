#pragma once
// The built programs, run as a user would run them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace saverpack_tests {

// The programs lie in bin/ beside the tests/ folder of this test program.
inline std::string ProgramPath(const std::string& name) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string path(self, n > 0 ? std::size_t(n) : 0);
  return path.substr(0, path.find_last_of('/')) + "/../bin/" + name;
}

// The exit status of a shell command line, -1 when it did not exit.
inline int RunCommand(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace saverpack_tests
