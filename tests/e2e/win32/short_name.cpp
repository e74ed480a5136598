// Prints the short 8.3 form of the path it is given ("HOLIDA~1.SCR"), as the system gives it
// to programs that start others by that name.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: short_name PATH\n", stderr);
    return 2;
  }
  char path[MAX_PATH];
  const DWORD n = GetShortPathNameA(argv[1], path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    std::fprintf(stderr, "short_name: no short name for %s\n", argv[1]);
    return 1;
  }
  std::puts(path);
  return 0;
}
