// Canvas operations on full-screen 1920 x 1080 bitmaps, each next to the baseline of one memcpy
// of a frame between two of the same bitmaps; the table at the end gives every time as a
// multiple of that baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gfx/canvas.h"
#include "gfx/span.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Frames {
  gfx::TBitmap a{kWidth, kHeight}, b{kWidth, kHeight}, c{kWidth, kHeight}, mask{kWidth, kHeight};
  gfx::TBitmap small{1280, 720}, pattern{8, 8};
  Frames() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        a.Scanline(y)[x] = static_cast<gfx::Pixel>(x * 2654435761u + y) & 0xFFFFFF;
        c.Scanline(y)[x] = a.Scanline(y)[x] ^ 0x5A5A5A;
        mask.Scanline(y)[x] = x < y * kWidth / kHeight ? gfx::kWhitePixel : gfx::kBlackPixel;
      }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pattern.SetPixel(x, y, (x + y) % 3 ? gfx::kWhitePixel : gfx::kBlackPixel);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void Baseline_memcpy(benchmark::State& state) {
  Frames& f = Shared();
  for (auto _ : state) {
    std::memcpy(f.b.Bits(), f.a.Bits(), sizeof(gfx::Pixel) * kWidth * kHeight);
    benchmark::ClobberMemory();
  }
}

void DrawWith(benchmark::State& state, gfx::TRasterOp op) {
  Frames& f = Shared();
  gfx::TCanvas canvas(f.b);
  canvas.CopyMode = op;
  canvas.Brush.Bitmap = &f.pattern;
  for (auto _ : state) {
    canvas.Draw(0, 0, op == DSTINVERT || op == gfx::DPa ? f.b : f.a);
    benchmark::ClobberMemory();
  }
  canvas.Brush.Bitmap = nullptr;
  canvas.CopyMode = SRCCOPY;
}

void Draw_SRCCOPY(benchmark::State& state) { DrawWith(state, SRCCOPY); }
void Draw_SRCAND(benchmark::State& state) { DrawWith(state, SRCAND); }
void Draw_SRCPAINT(benchmark::State& state) { DrawWith(state, SRCPAINT); }
void Draw_MERGECOPY(benchmark::State& state) { DrawWith(state, MERGECOPY); }
void Draw_DSTINVERT_itself(benchmark::State& state) { DrawWith(state, DSTINVERT); }
void Draw_DPa_itself(benchmark::State& state) { DrawWith(state, gfx::DPa); }

// The rows of the source shifted against those of the destination by a few pixels; with +4 the
// destination lies 16 bytes ahead of the source modulo 4 KiB.
void Draw_SRCCOPY_shifted(benchmark::State& state) {
  Frames& f = Shared();
  const int shift = static_cast<int>(state.range(0));
  for (auto _ : state) {
    f.b.Canvas().Draw(shift, 0, f.a);
    benchmark::ClobberMemory();
  }
}

// A horizontal push half-way: two screens side by side, each drawn 964 pixels off its place.
void Draw_push_halves(benchmark::State& state) {
  Frames& f = Shared();
  constexpr int kShift = 964;
  for (auto _ : state) {
    f.b.Canvas().Draw(-kShift, 0, f.a);
    f.b.Canvas().Draw(kWidth - kShift, 0, f.c);
    benchmark::ClobberMemory();
  }
}

// The mask transitions' composition of a whole frame, one pass per row: image a through the mask
// onto screen b, work c. The mask comes out inverted, so iterations alternate the two halves.
void ComposeThroughMask_frame(benchmark::State& state) {
  Frames& f = Shared();
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      gfx::ComposeThroughMaskSpan(f.b.Scanline(y), f.c.Scanline(y), f.mask.Scanline(y), f.a.Scanline(y), kWidth);
    benchmark::ClobberMemory();
  }
}

// The same as five whole-frame draws with the raster operations it stands for.
void ComposeThroughMask_five_draws(benchmark::State& state) {
  Frames& f = Shared();
  const auto draw = [](gfx::TBitmap& dest, const gfx::TBitmap& source, gfx::TRasterOp op) {
    gfx::TCanvas canvas = dest.Canvas();
    canvas.CopyMode = op;
    canvas.Draw(0, 0, source);
    canvas.CopyMode = SRCCOPY;
  };
  for (auto _ : state) {
    draw(f.c, f.a, SRCCOPY);
    draw(f.c, f.mask, SRCAND);
    draw(f.mask, f.mask, DSTINVERT);
    draw(f.b, f.mask, SRCAND);
    draw(f.b, f.c, SRCPAINT);
    benchmark::ClobberMemory();
  }
}

void FillRect_solid(benchmark::State& state) {
  Frames& f = Shared();
  for (auto _ : state) {
    f.b.Canvas().FillRect({0, 0, kWidth, kHeight});
    benchmark::ClobberMemory();
  }
}

void Stretch(benchmark::State& state, const gfx::TBitmap& source, gfx::TRect dest) {
  Frames& f = Shared();
  for (auto _ : state) {
    f.b.Canvas().StretchDraw(dest, source);
    benchmark::ClobberMemory();
  }
}

void Stretch_720p_to_1080p(benchmark::State& state) { Stretch(state, Shared().small, {0, 0, kWidth, kHeight}); }
void Stretch_half_width_band(benchmark::State& state) { Stretch(state, Shared().a, {0, 0, kWidth / 2, kHeight}); }
void Stretch_half_height_band(benchmark::State& state) { Stretch(state, Shared().a, {0, 0, kWidth, kHeight / 2}); }

void Ellipse_full_frame(benchmark::State& state) {
  Frames& f = Shared();
  for (auto _ : state) {
    f.b.Canvas().Ellipse({0, 0, kWidth, kHeight});
    benchmark::ClobberMemory();
  }
}

// A fan mask: white frame, a line across it, the part below the line filled black.
void Line_and_FloodFill_fan(benchmark::State& state) {
  Frames& f = Shared();
  gfx::TCanvas canvas(f.b);
  for (auto _ : state) {
    canvas.Brush.Color = gfx::clWhite;
    canvas.FillRect({0, 0, kWidth, kHeight});
    canvas.Brush.Color = gfx::clBlack;
    canvas.MoveTo(-1, kHeight / 2);
    canvas.LineTo(kWidth + 200, kHeight / 2 - 700);
    canvas.FloodFill(0, kHeight - 1, gfx::clBlack);
    benchmark::ClobberMemory();
  }
  canvas.Brush.Color = gfx::clWhite;
}

BENCHMARK(Baseline_memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_SRCCOPY)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_SRCAND)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_SRCPAINT)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_MERGECOPY)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_DSTINVERT_itself)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_DPa_itself)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_SRCCOPY_shifted)->Arg(4)->Arg(-4)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_push_halves)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeThroughMask_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeThroughMask_five_draws)->Unit(benchmark::kMillisecond);
BENCHMARK(FillRect_solid)->Unit(benchmark::kMillisecond);
BENCHMARK(Stretch_720p_to_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(Stretch_half_width_band)->Unit(benchmark::kMillisecond);
BENCHMARK(Stretch_half_height_band)->Unit(benchmark::kMillisecond);
BENCHMARK(Ellipse_full_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(Line_and_FloodFill_fan)->Unit(benchmark::kMillisecond);

// Prints the usual table, then every benchmark's time (the median with repetitions) over the
// baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration ? !run.repetitions || run.repetitions == 1 : run.aggregate_name == "median")
        times_.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (times_.empty() || times_.front().first.rfind("Baseline_memcpy", 0) != 0) return;
    std::printf("\n%-34s %8s\n", "operation", "x memcpy");
    for (const auto& [name, time] : times_) std::printf("%-34s %8.2f\n", name.c_str(), time / times_.front().second);
  }

private:
  std::vector<std::pair<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
