// The saver window's frame and its start-up decoding, on the simulated platform.
//
// Frames: one FrameTimerTimer at 1920 x 1080 and at 3840 x 2160 with 4 masked 256 x 256 logos,
// presented into the off-screen window, in three cases: every frame whole (--full-redraw, the
// compositor as it was before it tracked damage), a resting background under logos that move a
// few pixels every frame, and a frame in which nothing changed. The baseline next to them models
// the whole pipeline of whole frames: three full-frame memcpy copies through four distinct
// buffers (background -> frame -> the toolkit's drawing buffer -> the X server's window) plus the
// logos' AND and OR spans. Google Benchmark reports all; then the ratio of each case to the
// baseline is taken over alternating pairs (the median), so load changes fall on both sides, and
// the heap allocations of a frame are counted. Goal: no allocation; the whole frame at most 1.3
// times the baseline's first two copies, the other cases what they change.
//
// Start-up: a saver with 100 backgrounds of 1920 x 1080 shown from scratch: the time FormShow
// takes to copy the package and decode every picture, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "backends/sim/sim_application.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "overlays/logo.h"
#include "package/keys.h"
#include "platform/files.h"
#include "gfx/damage.h"
#include "saver/f_saver.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
  ++allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using package::Key;

constexpr int kLogos = 4;
constexpr int kLogoSide = 256;

testhelpers::Bytes Jpeg(const gfx::TBitmap& picture) { return testhelpers::EncodeJpeg(picture); }

void Background(testhelpers::PackageWriter& writer, int n, const testhelpers::Bytes& bytes) {
  writer.Item(Key("BgPointer", n), Key("BgSize", n), bytes);
  const std::pair<const char*, const char*> record[] = {
      {"BgImgSpeed", "25"}, {"BgImgTrnTime", "600000"}, {"BgTranstype", "0"}, {"BgPosX", "0"}, {"BgPosY", "0"},
      {"BgBlockX", "4"},    {"BgBlockY", "4"},          {"BgColorR", "0"},    {"BgColorG", "0"}, {"BgColorB", "0"}};
  for (const auto& [name, value] : record) writer.Setting(Key(name, n), value);
}

void Switches(testhelpers::PackageWriter& writer, int backgrounds, int logos) {
  writer.Setting("AudioNo", "0").Setting("AudioEnabled", "false").Setting("VideoScr", "false");
  writer.Setting("StartUpImage", "false").Setting("BgEnabled", "true");
  writer.Setting("BgImgCount", std::to_string(backgrounds));
  writer.Setting("ImageScr", logos ? "true" : "false").Setting("NumberOfLogos", std::to_string(logos));
}

// A logo whose picture is a disc, drawn through its own mask (white outside the disc).
void Logo(testhelpers::PackageWriter& writer, int i) {
  gfx::TBitmap picture = testhelpers::PhotoLikeBitmap(kLogoSide, kLogoSide, 7 + i);
  gfx::TBitmap mask = testhelpers::SolidBitmap(kLogoSide, kLogoSide, gfx::kWhitePixel);
  const int r = kLogoSide / 2;
  for (int y = 0; y < kLogoSide; ++y)
    for (int x = 0; x < kLogoSide; ++x)
      if ((x - r) * (x - r) + (y - r) * (y - r) < r * r) mask.SetPixel(x, y, gfx::kBlackPixel);
  writer.Item(Key("Image", 0, "Logo", i), Key("SizeImage", 0, "Logo", i), Jpeg(picture));
  writer.Item(Key("Mask", 0, "Logo", i), Key("SizeMask", 0, "Logo", i), Jpeg(mask));
  const std::string side = std::to_string(kLogoSide);
  writer.Setting(Key("BigWidthLogo", i), side).Setting(Key("BigHeightLogo", i), side);
  writer.Setting(Key("NumberLogo", i), "1");
  for (int option : {1, 2, 3, 4, 5, 6, 7}) writer.Setting(Key("Option", option, "Logo", i), "0");
  writer.Setting(Key("Option8Logo", i), "25").Setting(Key("EffectLogo", i), "0");
  writer.Setting(Key("LogoMaskEnabled", i), "true").Setting(Key("MaskEnabled", 0, "Logo", i), "true");
  writer.Setting(Key("TransitionType", 0, "Logo", i), "0").Setting(Key("TransitionSpeed", 0, "Logo", i), "25");
  writer.Setting(Key("DisplayTime", 0, "Logo", i), "600000");
  writer.Setting(Key("LogoWidth", 0, "Logo", i), side).Setting(Key("LogoHeight", 0, "Logo", i), side);
}

// A saver window running its frames: one background of the screen's size and the 4 logos,
// spread over the screen, one of them partly outside it.
class RunningSaver {
public:
  RunningSaver(int width, int height) : app_({width, height}) {
    testhelpers::PackageWriter writer;
    Background(writer, 0, Jpeg(testhelpers::PhotoLikeBitmap(width, height)));
    for (int i = 0; i < kLogos; ++i) Logo(writer, i);
    Switches(writer, 1, kLogos);
    platform::SetModuleFileName(writer.WriteTo(dirs_.Path("Frame.scr")));
    form_ = std::make_unique<saver::TSaverForm>(nullptr);
    form_->Show();
    app_.Clock().AdvanceTo(100);
    for (int i = 0; i < kLogos; ++i) {
      form_->Logos[i]->X = width / 5 * (i + 1) - kLogoSide / 2;
      form_->Logos[i]->Y = height / 5 * (i + 1) - kLogoSide / 2;
    }
    form_->Logos[kLogos - 1]->X = width - kLogoSide / 3;
  }
  ~RunningSaver() {
    form_->Destroy();
    form_.reset();
    platform::SetModuleFileName("");
  }
  void Frame() { form_->FrameTimerTimer(nullptr); }
  // Every logo a few pixels to the side and back again, as its motion timer moves it.
  void MoveLogos() {
    step_ = -step_;
    for (int i = 0; i < kLogos; ++i) form_->Logos[i]->X += step_;
  }
  saver::TSaverForm& Form() { return *form_; }

private:
  int step_ = 3;
  testhelpers::TempDirs dirs_;
  platform::sim::SimApplication app_;
  std::unique_ptr<saver::TSaverForm> form_;
};

// The baseline: the same buffers' sizes and logo places, plain loops.
class Baseline {
public:
  explicit Baseline(saver::TSaverForm& form)
      : width_(form.ScreenWidth), height_(form.ScreenHeight), background_(width_, height_), frame_(width_, height_),
        store_(width_, height_), window_(width_, height_) {
    for (int i = 0; i < kLogos; ++i) {
      const overlays::TLogo& logo = *form.Logos[i];
      logos_.push_back({logo.X, logo.Y, gfx::TBitmap(kLogoSide, kLogoSide), gfx::TBitmap(kLogoSide, kLogoSide)});
    }
  }
  void Frame() {
    const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * sizeof(gfx::Pixel);
    std::memcpy(frame_.Bits(), background_.Bits(), bytes);
    for (const Sprite& s : logos_) {
      const int left = std::max(s.x, 0), right = std::min(s.x + kLogoSide, width_);
      const int top = std::max(s.y, 0), bottom = std::min(s.y + kLogoSide, height_);
      for (int y = top; y < bottom; ++y) {
        gfx::Pixel* row = frame_.Bits() + std::size_t(y) * std::size_t(width_);
        const gfx::Pixel* mask = s.mask.Bits() + std::size_t(y - s.y) * kLogoSide - s.x;
        const gfx::Pixel* picture = s.picture.Bits() + std::size_t(y - s.y) * kLogoSide - s.x;
        for (int x = left; x < right; ++x) row[x] &= mask[x];
        for (int x = left; x < right; ++x) row[x] |= picture[x];
      }
    }
    std::memcpy(store_.Bits(), frame_.Bits(), bytes);
    std::memcpy(window_.Bits(), store_.Bits(), bytes);
    benchmark::ClobberMemory();
  }

private:
  struct Sprite {
    int x, y;
    gfx::TBitmap mask, picture;
  };
  int width_, height_;
  gfx::TBitmap background_, frame_, store_, window_;
  std::vector<Sprite> logos_;
};

struct Screen {
  const char* name;
  int width, height;
};
constexpr Screen kScreens[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};

// One saver at a time: each installs its own simulated application.
RunningSaver& Saver(const Screen& screen) {
  static std::unique_ptr<RunningSaver> saver;
  static const Screen* shown = nullptr;
  if (shown != &screen) {
    saver.reset();
    saver = std::make_unique<RunningSaver>(screen.width, screen.height);
    shown = &screen;
  }
  return *saver;
}

enum class Case { Whole, MovingLogos, NothingChanged };

struct CaseInfo {
  Case kind;
  const char* name;
};
constexpr CaseInfo kCases[] = {
    {Case::Whole, "whole"}, {Case::MovingLogos, "moving-logos"}, {Case::NothingChanged, "nothing-changed"}};

// One frame of the case; damage tracking is off for whole frames only.
void FrameOf(RunningSaver& saver, Case kind) {
  gfx::SetDamageTracking(kind != Case::Whole);
  if (kind == Case::MovingLogos) saver.MoveLogos();
  saver.Frame();
  gfx::SetDamageTracking(true);
}

void BM_FrameTimerTimer(benchmark::State& state, const Screen* screen, Case kind) {
  RunningSaver& saver = Saver(*screen);
  for (auto _ : state) FrameOf(saver, kind);
}

void BM_Baseline(benchmark::State& state, const Screen* screen) {
  Baseline baseline(Saver(*screen).Form());
  for (auto _ : state) baseline.Frame();
}

template <class F>
double Seconds(F&& f, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportRatios() {
  std::printf("\n%-10s %-16s %12s %12s %24s\n", "screen", "case", "frame ms", "frame/base", "allocations in 100 frames");
  for (const Screen& screen : kScreens) {
    RunningSaver& saver = Saver(screen);
    Baseline baseline(saver.Form());
    for (const CaseInfo& c : kCases) {
      std::vector<double> ratios, frames;
      for (int pair = 0; pair < 41; ++pair) {
        const double frame = Seconds([&] { FrameOf(saver, c.kind); }, 10);
        const double base = Seconds([&] { baseline.Frame(); }, 10);
        ratios.push_back(frame / base);
        frames.push_back(frame / 10);
      }
      const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
      };
      const long long before = allocations;
      Seconds([&] { FrameOf(saver, c.kind); }, 100);
      const double ratio = median(ratios), ms = median(frames) * 1000;
      std::printf("%-10s %-16s %12.3f %12.4f %24lld\n", screen.name, c.name, ms, ratio, allocations - before);
    }
  }
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Four different photographs cycled over the 100 slots.
void ReportStartup() {
  constexpr int kPictures = 100;
  testhelpers::TempDirs dirs;
  std::string path;
  long long packageBytes = 0;
  {
    std::vector<testhelpers::Bytes> photos;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) photos.push_back(Jpeg(testhelpers::PhotoLikeBitmap(1920, 1080, seed)));
    testhelpers::PackageWriter writer;
    for (int n = 0; n < kPictures; ++n) {
      Background(writer, n, photos[n % photos.size()]);
      packageBytes += static_cast<long long>(photos[n % photos.size()].size());
    }
    Switches(writer, kPictures, 0);
    path = writer.WriteTo(dirs.Path("Startup.scr"));
  }
  const long peakBefore = PeakKilobytes();
  platform::SetModuleFileName(path);
  platform::sim::SimApplication app({1920, 1080});
  saver::TSaverForm form(nullptr);
  const auto start = std::chrono::steady_clock::now();
  form.Show();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peakAfter = PeakKilobytes();
  form.Destroy();
  platform::SetModuleFileName("");
  std::printf("\nstart-up: %d backgrounds of 1920 x 1080 (%.1f MB of JPEG) decoded in %.2f s (%.1f ms each)\n",
              kPictures, packageBytes / 1e6, seconds, seconds * 1000 / kPictures);
  std::printf("peak memory: %.0f MB (%.0f MB before the start-up; the pictures alone are %.0f MB)\n",
              peakAfter / 1024.0, peakBefore / 1024.0, kPictures * 1920.0 * 1080 * 4 / (1024 * 1024));
}

}  // namespace

int main(int argc, char** argv) {
  ReportStartup();
  for (const Screen& screen : kScreens) {
    for (const CaseInfo& c : kCases)
      benchmark::RegisterBenchmark((std::string("FrameTimerTimer/") + screen.name + "/" + c.name).c_str(),
                                   BM_FrameTimerTimer, &screen, c.kind);
    benchmark::RegisterBenchmark((std::string("Baseline/") + screen.name).c_str(), BM_Baseline, &screen);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  ReportRatios();
  benchmark::Shutdown();
  return 0;
}
