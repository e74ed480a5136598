// The slideshow's start-up decode: 100 photo-like backgrounds decoded by the picture store on
// its worker threads while a real main loop runs, timed from the start to the moment the first
// picture can be shown, next to the sum of the same pictures decoded one after another. The
// goal: at most 1.3 x (sum / cores) + 0.2 s. Peak memory of the process comes last. With
// --package, the pictures are written as a saver package instead (bench/startup/run.sh runs
// the engine on it for its peak memory).
//   bench_startup [WIDTH HEIGHT [PICTURES]] [--package FILE]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "helpers/headless_app.h"
#include "helpers/jpeg_writer.h"
#include "helpers/plain_loop.h"
#include "helpers/saver_package.h"
#include "saver/bg_pictures.h"
#include "support/JpgImg/decoder.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The saver's options on a true-colour display.
support::TJpegOptions SaverOptions() {
  return {support::TNumOfColors::TrueColor, support::TDCTMethod::FastInteg, support::TDither::None, true, false, true,
          true};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string packagePath;
  if (args.size() >= 2 && args[args.size() - 2] == "--package") {
    packagePath = args.back();
    args.resize(args.size() - 2);
  }
  const int width = args.size() >= 2 ? std::atoi(args[0].c_str()) : 1920;
  const int height = args.size() >= 2 ? std::atoi(args[1].c_str()) : 1080;
  const int count = args.size() >= 3 ? std::atoi(args[2].c_str()) : 100;
  if (args.size() > 3 || width <= 0 || height <= 0 || count <= 0 || count > saver::TBgPictures::kSlots) {
    std::fprintf(stderr, "usage: bench_startup [WIDTH HEIGHT [PICTURES (1 to 100)]] [--package FILE]\n");
    return 2;
  }
  std::fprintf(stderr, "making %d pictures of %d x %d...\n", count, width, height);
  std::vector<testhelpers::Bytes> pictures;
  for (int n = 0; n < count; ++n)
    pictures.push_back(testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(width, height, n + 1)));

  if (!packagePath.empty()) {
    testhelpers::SaverPackage package;
    for (int n = 0; n < count; ++n) package.BackgroundBytes(n, pictures[static_cast<std::size_t>(n)]);
    package.WriteTo(packagePath);
    std::printf("wrote %s\n", packagePath.c_str());
    return 0;
  }

  double sum = 0;
  for (const testhelpers::Bytes& jpeg : pictures) {
    base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
    gfx::TBitmap picture;
    const auto start = Clock::now();
    support::DecodeToBitmap(in, SaverOptions(), nullptr, picture);
    sum += SecondsSince(start);
  }

  auto* loop = new platform::PlainLoop();
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  saver::TBgPictures store;
  for (int n = 0; n < count; ++n)
    store.SetSlot(n, n, static_cast<std::int64_t>(pictures[n].size()),
                  [&pictures, n](base::TMemoryStream& bytes) {
                    bytes.Write(pictures[static_cast<std::size_t>(n)].data(), static_cast<std::int64_t>(pictures[static_cast<std::size_t>(n)].size()));
                  });
  bool done = false;
  const auto start = Clock::now();
  store.DecodeAll(count, SaverOptions(), 0, [&] { done = true; });
  loop->RunUntil([&] { return done; }, 600'000);
  const double first = SecondsSince(start);

  const int cores = app.WorkerThreads();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d pictures of %d x %d, %d cores\n", count, width, height, cores);
  std::printf("sum of single decodes   %.3f s\n", sum);
  std::printf("first picture after     %.3f s (goal <= %.3f s = 1.3 x sum / cores + 0.2 s)\n", first,
              1.3 * sum / cores + 0.2);
  std::printf("peak resident memory    %.0f MB (this program, compressed pictures included)\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
