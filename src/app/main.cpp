#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::puts("usage: saverengine [/s | /c | /p <id> | /a]\n"
              "A screen-saver engine: a copy of it with a content package appended is a saver.");
    return 0;
  }
  return 0;
}
