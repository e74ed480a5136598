#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/span.h"

namespace {

using gfx::Pixel;

// A SRCCOPY span takes another way when its destination lies just ahead of its source modulo
// 4 KiB; every offset between the rows, with short and long spans, copies exactly the source and
// leaves the pixels around the span alone.
TEST(CopySpan, CopiesAtEveryOffsetBetweenTheRows) {
  constexpr int kPage = 4096 / sizeof(Pixel);
  const int counts[] = {0, 1, 3, 4, 15, 16, 17, 31, 33, 700, 2053};
  std::vector<Pixel> source(2053);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<Pixel>(i * 2654435761u) & 0xFFFFFFu;
  const gfx::TPatternRow pattern{};
  for (const bool fast : {true, false}) {
    gfx::SetFastPaths(fast);
    for (int ahead = 0; ahead <= 24; ++ahead)
      for (int count : counts) {
        std::vector<Pixel> dest(kPage + source.size() + 1, 0x0F0F0F);
        const auto gap =
            reinterpret_cast<std::uintptr_t>(dest.data()) - reinterpret_cast<std::uintptr_t>(source.data());
        const std::size_t first = (ahead * sizeof(Pixel) - gap) % 4096 / sizeof(Pixel);
        gfx::ApplySpan(SRCCOPY, dest.data() + first, source.data(), pattern, count);
        std::vector<Pixel> expected(dest.size(), 0x0F0F0F);
        std::copy_n(source.begin(), count, expected.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_EQ(dest, expected) << "pixels ahead=" << ahead << " count=" << count << " fast=" << fast;
      }
  }
  gfx::SetFastPaths(true);
}

// Whole rows between bitmaps of one width are combined as one block when the operation has no
// pattern to restart on every row; every operation, with and without a pattern, must give the
// truth table's result pixel by pixel, the pattern anchored at the destination's origin.
TEST(CopySpan, WholeRowsCombineLikeRowByRow) {
  constexpr int kW = 5, kH = 4;
  const gfx::TRasterOp ops[] = {SRCCOPY, SRCAND, SRCPAINT, DSTINVERT, MERGECOPY,
                                gfx::DPa,     PATCOPY, 0x00660046 /* source XOR destination */};
  gfx::TBitmap pattern(8, 8), source(kW, 7);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.SetPixel(x, y, static_cast<Pixel>((x * 7 + y * 13) * 0x10101));
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < kW; ++x) source.SetPixel(x, y, static_cast<Pixel>((x + 1) * 0x230000 + y * 0x1F3));
  const auto destPixel = [](int x, int y) { return static_cast<Pixel>(x * 0x0A0B0C + y * 0x333333) & 0xFFFFFFu; };
  for (const bool fast : {true, false}) {
    gfx::SetFastPaths(fast);
    for (gfx::TRasterOp op : ops)
      for (int top : {-2, 0, 1}) {
        gfx::TBitmap dest(kW, kH);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) dest.SetPixel(x, y, destPixel(x, y));
        gfx::TCanvas canvas = dest.Canvas();
        canvas.CopyMode = op;
        canvas.Brush.Bitmap = &pattern;
        canvas.Draw(0, top, source);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const bool covered = y - top < source.Height() && y >= top;
            const Pixel expected = covered ? gfx::ApplyRop(op, pattern.GetPixel(x, y), source.GetPixel(x, y - top),
                                                           destPixel(x, y))
                                           : destPixel(x, y);
            ASSERT_EQ(dest.GetPixel(x, y), expected)
                << std::hex << "op " << op << std::dec << " top " << top << " at " << x << "," << y << " fast " << fast;
          }
      }
  }
  gfx::SetFastPaths(true);
}

}  // namespace
