// Writes photo-like JPEG pictures for bench/idle/run.sh: bench_idle_photos DIR WIDTH HEIGHT COUNT
// makes DIR/photo-00.jpg ... of the given size, each from its own seed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: bench_idle_photos DIR WIDTH HEIGHT COUNT\n", stderr);
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), count = std::atoi(argv[4]);
  if (width < 1 || height < 1 || width > 16384 || height > 16384 || count < 1 || count > 100) {
    std::fputs("bench_idle_photos: sizes 1 to 16384, 1 to 100 pictures\n", stderr);
    return 2;
  }
  for (int n = 0; n < count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/photo-%02d.jpg", n);
    testhelpers::WriteFileBytes(std::string(argv[1]) + name,
                                testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(width, height, 1 + n)));
  }
  return 0;
}
