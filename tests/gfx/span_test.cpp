/*
 * Checks the raster operations against plainly written formulas, first on single pixels and then
 * over whole spans. The tests share one table of operations, made of the common copy modes and two
 * more added here. The span test also changes the fast-path setting, which outlasts the test, so
 * it turns the setting back on at its end.
 */
#include "gfx/span.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rop_formulas.h"

namespace {

using gfx::Pixel;

// The copy modes, the fills' operation and one without a fast kernel.
const std::vector<gfxtest::RopFormula>& Rops() {
  // Built on the first call and kept, so later calls return the same table. The copy modes are
  // copied before the additions, which leaves the shared list unchanged.
  static const std::vector<gfxtest::RopFormula> rops = [] {
    std::vector<gfxtest::RopFormula> all = gfxtest::CopyModes();
    all.push_back({"PATCOPY", PATCOPY, [](Pixel p, Pixel, Pixel) { return p; }});
    // Source XOR destination.
    all.push_back({"SRCINVERT", 0x00660046, [](Pixel, Pixel s, Pixel d) { return s ^ d; }});
    return all;
  }();
  return rops;
}

TEST(ApplyRop, TruthTableGivesEachNamedOperation) {
  // All zeros and all ones, combined over p, s and d, reach all eight rows of the truth table at
  // every bit; the mixed values show that bits do not affect each other.
  const Pixel samples[] = {0x000000, 0xFFFFFF, 0x123456, 0xA5C30F, 0x00FF00};
  for (const auto& rop : Rops())
    for (Pixel p : samples)
      for (Pixel s : samples)
        for (Pixel d : samples)
          EXPECT_EQ(gfx::ApplyRop(rop.op, p, s, d), rop.formula(p, s, d))
              << rop.name << " p=" << std::hex << p << " s=" << s << " d=" << d;
}

TEST(ApplyRop, KnowsWhichOperationsReadTheSource) {
  for (const auto& rop : Rops()) {
    // The operations work bit by bit, and 0x123456 has both zeros and ones, so trying the pattern
    // as all zeros and all ones covers each case in which the source could matter. MERGECOPY, for
    // one, shows its source only where the pattern is one.
    const bool reads = rop.formula(0, 0, 0x123456) != rop.formula(0, 0xFFFFFF, 0x123456) ||
                       rop.formula(0xFFFFFF, 0, 0x123456) != rop.formula(0xFFFFFF, 0xFFFFFF, 0x123456);
    EXPECT_EQ(gfx::RopUsesSource(rop.op), reads) << rop.name;
  }
}

// Every kernel, on every length around the eight-pixel blocks, equals the truth table pixel by
// pixel and leaves the pixels after the span alone.
TEST(ApplySpan, KernelsMatchTheTruthTableOnEveryLength) {
  // The fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const auto pixel = [&] { return static_cast<Pixel>(random()) & 0xFFFFFFu; };
  gfx::TPatternRow pattern;
  for (auto& cell : pattern) cell = pixel();
  for (const bool fast : {true, false}) {
    gfx::SetFastPaths(fast);
    for (const auto& rop : Rops())
      for (int count = 0; count <= 21; ++count) {
        // One pixel more than the span: expected keeps its old value there, so a kernel that
        // writes too far fails the comparison.
        std::vector<Pixel> source(count + 1), dest(count + 1);
        for (auto& p : source) p = pixel();
        for (auto& p : dest) p = pixel();
        std::vector<Pixel> expected = dest;
        for (int i = 0; i < count; ++i) expected[i] = rop.formula(pattern[i % 8], source[i], dest[i]);
        gfx::ApplySpan(rop.op, dest.data(), source.data(), pattern, count);
        EXPECT_EQ(dest, expected) << rop.name << " count=" << count << " fast=" << fast;
      }
  }
  gfx::SetFastPaths(true);
}

}  // namespace
