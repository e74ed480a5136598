#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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
        const auto gap = reinterpret_cast<std::uintptr_t>(dest.data()) - reinterpret_cast<std::uintptr_t>(source.data());
        const std::size_t first = (ahead * sizeof(Pixel) - gap) % 4096 / sizeof(Pixel);
        gfx::ApplySpan(gfx::SRCCOPY, dest.data() + first, source.data(), pattern, count);
        std::vector<Pixel> expected(dest.size(), 0x0F0F0F);
        std::copy_n(source.begin(), count, expected.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_EQ(dest, expected) << "pixels ahead=" << ahead << " count=" << count << " fast=" << fast;
      }
  }
  gfx::SetFastPaths(true);
}

}  // namespace
