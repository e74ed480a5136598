// The cost of one Step of every transition on a 1920 x 1080 screen, for a full-screen picture
// and for a 640 x 480 picture placed in the middle, as a multiple of a baseline: one memcpy of a
// whole frame between two of the effect's own screen-sized bitmaps.
//
// An iteration is a whole transition, after one untimed one. Its first call, which also prepares
// the transition (composing the new screen and the image), is timed apart from the frames that
// follow. Each iteration times its own baseline right before, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effects/bgeffect/bgeffect.h"
#include "effects/fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1920, kScreenH = 1080;

struct Picture {
  const char* name;
  int w, h;
};
constexpr Picture kPictures[] = {{"full", kScreenW, kScreenH}, {"640x480", 640, 480}};

// Copy, slide and push steps; stretch and zoom steps; pattern and mask steps.
double TargetOf(int type) {
  if ((type >= 21 && type <= 24) || type == 33) return 4.5;
  if (type == 10 || type >= 34) return 15.0;
  return 2.5;
}

double Ns(Clock::time_point from, Clock::time_point to) {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
}

std::unique_ptr<effects::TBgEffect> MakeScreenEffect(int type, const Picture& picture) {
  const bool blocks = type >= 29 && type <= 32;
  return effects::test::MakeEffect({type, picture.w, picture.h, kScreenW, kScreenH,
                                    (kScreenW - picture.w) / 2, (kScreenH - picture.h) / 2, blocks ? 40 : 4,
                                    blocks ? 40 : 4});
}

// The median of a few whole-frame copies from SavedBitmap to ScreenBitmap, in a tight loop.
// Between transitions the two are equal, so the copy changes nothing.
double FrameCopyNs(effects::TBgEffect& fx) {
  const std::size_t bytes = std::size_t{kScreenW} * kScreenH * sizeof(gfx::Pixel);
  std::vector<double> ns;
  for (int i = 0; i < 15; ++i) {
    const auto t0 = Clock::now();
    std::memcpy(fx.ScreenBitmap().Bits(), fx.SavedBitmap().Bits(), bytes);
    benchmark::ClobberMemory();
    ns.push_back(Ns(t0, Clock::now()));
  }
  std::nth_element(ns.begin(), ns.begin() + 7, ns.end());
  return ns[7];
}

void Transition(benchmark::State& state, int type, Picture picture) {
  auto fx = MakeScreenEffect(type, picture);
  while (fx->Step()) {
  }  // the first transition sizes the effect's bitmaps; later ones reuse them
  double baseNs = 0, firstNs = 0, restNs = 0;
  long transitions = 0, rest = 0;
  for (auto _ : state) {
    baseNs += FrameCopyNs(*fx);
    const auto t0 = Clock::now();
    bool running = fx->Step();
    const auto t1 = Clock::now();
    for (; running; ++rest) running = fx->Step();
    benchmark::ClobberMemory();
    firstNs += Ns(t0, t1);
    restNs += Ns(t1, Clock::now());
    ++transitions;
  }
  state.counters["copy_ms"] = baseNs / transitions / 1e6;
  state.counters["first_ms"] = firstNs / transitions / 1e6;
  state.counters["step_ms"] = rest ? restNs / rest / 1e6 : 0;
  state.counters["steps"] = 1 + static_cast<double>(rest) / transitions;
}

std::string Name(int type, const Picture& p) { return "Step/" + std::to_string(type) + "/" + p.name; }

// After the usual lines, a table of every transition's step cost as a multiple of the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Row& row = rows_[run.run_name.function_name];
      for (auto& [name, field] : {std::pair{"copy_ms", &row.copy}, std::pair{"first_ms", &row.first},
                                  std::pair{"step_ms", &row.step}, std::pair{"steps", &row.steps}}) {
        const auto it = run.counters.find(name);
        if (it != run.counters.end()) *field = it->second.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    double best = 0;
    for (const auto& [name, row] : rows_)
      if (row.copy > 0 && (best == 0 || row.copy < best)) best = row.copy;
    if (best == 0) return;
    std::printf(
        "\nratio = time / one memcpy of a 1920 x 1080 frame timed next to it; the last column\n"
        "divides by the fastest copy of the whole run instead (%.3f ms), the worst case\n",
        best);
    std::printf("%-4s %-32s %-8s %6s %8s %8s %7s %7s %7s %7s\n", "type", "transition", "picture", "steps",
                "copy ms", "step ms", "first", "step", "target", "vs best");
    for (const effects::TTransitionInfo& t : effects::TransitionTable())
      for (const Picture& p : kPictures) {
        const auto it = rows_.find(Name(t.Type, p));
        if (it == rows_.end() || it->second.copy <= 0) continue;
        const Row& r = it->second;
        // A one-call transition has no frame after its first: its one step is the first call.
        const double stepMs = r.steps > 1 ? r.step : r.first;
        const double ratio = stepMs / r.copy;
        std::printf("%-4d %-32s %-8s %6.0f %8.3f %8.3f %7.2f %7.2f %7.1f %7.2f%s\n", t.Type, t.Name, p.name,
                    r.steps, r.copy, stepMs, r.first / r.copy, ratio, TargetOf(t.Type), stepMs / best,
                    ratio > TargetOf(t.Type) ? "  over" : "");
      }
  }

private:
  struct Row {
    double copy = 0, first = 0, step = 0, steps = 0;
  };
  std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const effects::TTransitionInfo& t : effects::TransitionTable())
    for (const Picture& p : kPictures)
      benchmark::RegisterBenchmark(Name(t.Type, p).c_str(), Transition, t.Type, p)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
