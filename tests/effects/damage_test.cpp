// Every transition, stepped with damage tracking on, leaves the same screen after every step as
// when each step composes and restores whole, and the damage it reports holds every pixel the
// step changed. Thin pictures are here on purpose: a line or a seed pixel can then decide the
// whole mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/fixture.h"
#include "gfx/damage.h"

namespace effects::test {
namespace {

struct Placement {
  Setup setup;  // type filled in per run
  bool tiled = false;
};

const Placement kPlacements[] = {
    {{0, 119, 1, 130, 20, 4, 9, 1, 1}},      // one pixel high
    {{0, 150, 2, 160, 20, 3, 2, 3, 3}},      // two pixels high
    {{0, 254, 1, 260, 8, 2, 3, 4, 4}},
    {{0, 1, 119, 20, 130, 9, 4, 1, 1}},      // one pixel wide
    {{0, 2, 60, 10, 70, 0, 5, 2, 5}},
    {{0, 37, 23, 37, 23}},                   // the place is the whole screen
    {{0, 31, 19, 60, 40, 11, 9, 3, 2}},      // inside a larger screen
    {{0, 30, 21, 40, 30, -7, 4, 5, 5}},      // partly off the screen
    {{0, 40, 30, 50, 40, 30, 25, 3, 3}},     // off the right and bottom edges
    {{0, 20, 14, 60, 40, 4, 3, 4, 4, true}}, // full screen
    {{0, 13, 7, 50, 30, 2, 1, 6, 6}, true},  // tiled
};

// The picture of the second transition differs from the first one everywhere.
gfx::TBitmap SecondPicture(int w, int h) {
  gfx::TBitmap picture = Picture(w, h);
  for (int y = 0; y < h; ++y)
    for (gfx::Pixel* p = picture.Scanline(y); p != picture.Scanline(y) + w; ++p) *p ^= 0x404040;
  return picture;
}

std::unique_ptr<TBgEffect> Make(const Placement& placement, int type) {
  Setup setup = placement.setup;
  setup.type = type;
  auto fx = MakeEffect(setup);
  fx->SetTiled(placement.tiled);
  return fx;
}

// The first pixel of after that differs from before and lies in no rectangle of damage.
std::string UndamagedChange(const gfx::TBitmap& before, gfx::TBitmap& after, const gfx::TDamage& damage) {
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x) {
      if (before.Scanline(y)[x] == after.Scanline(y)[x]) continue;
      const auto holds = [&](const gfx::TRect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
      if (std::none_of(damage.Rects().begin(), damage.Rects().end(), holds))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return {};
}

// The first pixel where the two screens differ.
std::string FirstDifference(gfx::TBitmap& a, gfx::TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Scanline(y)[x] != b.Scanline(y)[x]) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return {};
}

TEST(DamageTracking, EveryStepOfEveryTypeShowsWhatAWholeRedrawShows) {
  constexpr int kLimit = 2000;
  for (std::size_t p = 0; p < std::size(kPlacements); ++p) {
    const Placement& placement = kPlacements[p];
    for (int type = 1; type <= 39; ++type) {
      auto tracked = Make(placement, type), whole = Make(placement, type);
      tracked->TakeDamage();
      for (int transition = 1; transition <= 2; ++transition) {
        if (transition == 2) {
          tracked->SourceBitmap() = SecondPicture(placement.setup.w, placement.setup.h);
          whole->SourceBitmap() = SecondPicture(placement.setup.w, placement.setup.h);
        }
        bool running = true;
        for (int step = 1; running && step <= kLimit; ++step) {
          const std::string where = "placement " + std::to_string(p) + " type " + std::to_string(type) +
                                    " transition " + std::to_string(transition) + " step " + std::to_string(step);
          const gfx::TBitmap before = tracked->ScreenBitmap();
          running = tracked->Step();
          {
            const gfx::TDamageTrackingScope off(false);
            ASSERT_EQ(whole->Step(), running) << where;
          }
          const std::string missed = UndamagedChange(before, tracked->ScreenBitmap(), tracked->TakeDamage());
          ASSERT_EQ(missed, "") << where << ": changed outside the damage";
          const std::string differs = FirstDifference(tracked->ScreenBitmap(), whole->ScreenBitmap());
          ASSERT_EQ(differs, "") << where << ": differs from the whole redraw";
        }
        ASSERT_FALSE(running) << "placement " << p << " type " << type << " never ended";
      }
    }
  }
}

// The sweeps keep their mask from step to step and redraw only the rows of the sector swept;
// the mask they keep is the one a whole redraw draws (which leaves it inverted), and the
// screen the same, after every step, for pictures of many shapes and sweeps of many speeds.
TEST(DamageTracking, SweepsKeepTheMaskAWholeRedrawDraws) {
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 40}, {40, 5}, {16, 9}, {33, 64}, {64, 33}, {101, 57}, {200, 120}};
  for (const auto& size : sizes)
    for (const int speed : {1, 3, 7, 40, 200})
      for (int type = 35; type <= 39; ++type) {
        const effects::test::Setup setup{type, size.w, size.h, size.w + 6, size.h + 4, 3, 2, speed, speed};
        auto tracked = MakeEffect(setup), whole = MakeEffect(setup);
        bool running = true;
        for (int step = 1; running && step <= 800; ++step) {
          const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " speed " +
                                    std::to_string(speed) + " type " + std::to_string(type) + " step " +
                                    std::to_string(step);
          running = tracked->Step();
          {
            const gfx::TDamageTrackingScope off(false);
            ASSERT_EQ(whole->Step(), running) << where;
          }
          ASSERT_EQ(FirstDifference(tracked->ScreenBitmap(), whole->ScreenBitmap()), "") << where << ": screen";
          if (!running) break;  // the last step's mask serves no step after it
          whole->MaskBitmap().Canvas().InvertRect({0, 0, size.w, size.h});
          ASSERT_EQ(FirstDifference(tracked->MaskBitmap(), whole->MaskBitmap()), "") << where << ": mask";
          whole->MaskBitmap().Canvas().InvertRect({0, 0, size.w, size.h});
        }
        ASSERT_FALSE(running) << size.w << "x" << size.h << " type " << type << " never ended";
      }
}

}  // namespace
}  // namespace effects::test
