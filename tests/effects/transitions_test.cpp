// Frame counts, final frames and chosen pixels of the 39 transitions.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "effects/bgeffect/patterns.h"
#include "effects/fixture.h"

namespace effects::test {
namespace {

bool IsPush(int type) { return type >= 25 && type <= 28; }

// Types whose frames build on each other clear RestoreFirst; type 10 sets it again on its last.
bool ClearsRestoreFirst(int type) {
  return (type >= 6 && type <= 16) || (type >= 21 && type <= 39);
}

TEST(TransitionTable, CoversTheTypesInOrderWithNames) {
  const auto table = TransitionTable();
  ASSERT_EQ(table.size(), 39u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Type, static_cast<int>(i) + 1);
    EXPECT_NE(table[i].Routine, nullptr);
    names.insert(table[i].Name);
    EXPECT_EQ(FindTransition(table[i].Type), &table[i]);
  }
  EXPECT_EQ(names.size(), 39u);
  EXPECT_STREQ(FindTransition(33)->Name, "Zoom from centre");
  EXPECT_EQ(FindTransition(0), nullptr);
  EXPECT_EQ(FindTransition(40), nullptr);
}

// The owners place the cut and the block transitions by these families.
TEST(TransitionTable, NamesTheCutAndTheBlockTypes) {
  EXPECT_EQ(CutTransition(), 1);
  for (int type = -1; type <= 41; ++type)
    EXPECT_EQ(IsBlockTransition(type), type >= 29 && type <= 32) << "type " << type;
}

struct CountCase {
  Setup setup;
  int calls;
  int lastP, lastQ;  // -1: not checked
};

constexpr int kHuge = std::numeric_limits<int>::max();

TEST(Transitions, TakeTheirNumberOfCalls) {
  const CountCase cases[] = {
      {{1, 10, 8, 10, 8}, 1, 0, 0},
      {{2, 800, 6, 800, 6}, 201, 800, -1},
      {{3, 802, 2, 802, 2}, 202, 804, -1},
      {{5, 4, 30, 4, 30, 0, 0, 4, 3}, 11, -1, 30},
      {{6, 800, 600, 800, 600}, 351, 1400, -1},
      {{9, 800, 600, 800, 600}, 351, 1400, -1},
      {{10, 16, 16, 16, 16, 0, 0, 4, 4}, 9, 8, -1},
      {{10, 16, 16, 16, 16, 0, 0, 1, 1}, 9, 8, -1},
      {{11, 4, 600, 4, 600}, 77, -1, 304},
      {{12, 4, 600, 4, 600}, 77, -1, 304},
      {{11, 4, 7, 4, 7, 0, 0, 1, 1}, 5, -1, 4},
      {{14, 600, 4, 600, 4}, 77, 304, -1},
      {{15, 400, 300, 400, 300, 0, 0, 10, 10}, 22, 210, 210},
      {{16, 400, 300, 400, 300, 0, 0, 10, 10}, 22, 210, 210},
      {{17, 800, 2, 1024, 2, 112, 0}, 229, 912, -1},
      {{17, 800, 2, 1024, 2, 13, 0}, 205, 816, -1},
      {{18, 800, 2, 1024, 2, 112, 0}, 229, 912, -1},
      {{20, 2, 100, 2, 300, 0, 50}, 64, -1, 252},
      {{19, 2, 100, 2, 300, 0, 50, 4, 7}, 23, -1, 154},
      {{21, 802, 2, 810, 2}, 202, 804, -1},
      {{25, 16, 2, 1024, 2}, 257, 1024, -1},
      {{28, 2, 16, 2, 1024}, 257, -1, 1024},
      {{29, 100, 50, 100, 50, 0, 0, 30, 20}, 12, 3, 2},
      {{30, 100, 50, 100, 50, 0, 0, 30, 20}, 12, 3, 2},
      {{31, 100, 50, 100, 50, 0, 0, 30, 20}, 12, 3, 2},
      {{32, 100, 50, 100, 50, 0, 0, 30, 20}, 12, 3, 2},
      {{29, 800, 600, 800, 600, 0, 0, 25, 25}, 768, 31, 23},
      {{33, 800, 600, 800, 600}, 101, 400, 400},
      {{34, 800, 600, 800, 600}, 151, 600, 600},
      {{35, 40, 30, 40, 30}, 91, 360, -1},
      {{36, 40, 30, 40, 30}, 91, 360, -1},
      {{37, 30, 40, 30, 40}, 91, 360, -1},
      {{38, 30, 40, 30, 40}, 91, 360, -1},
      {{39, 40, 30, 40, 30}, 91, 360, -1},
      // Steps below 1 advance by 1, block sizes included, so every transition ends.
      {{2, 10, 2, 10, 2, 0, 0, 0, 0}, 11, 10, -1},
      {{4, 2, 10, 2, 10, 0, 0, -3, -3}, 11, -1, 10},
      {{29, 4, 3, 4, 3, 0, 0, 0, 0}, 12, 3, 2},
      {{34, 8, 8, 8, 8, 0, 0, 0, -1}, 7, 6, 6},
      {{39, 4, 4, 4, 4, 0, 0, 0, 0}, 360, 359, -1},
      // Steps far beyond any size neither wrap the counters nor the coordinates.
      {{6, 10, 8, 10, 8, 0, 0, kHuge, kHuge}, 2, -1, -1},
      {{29, 10, 8, 10, 8, 0, 0, kHuge, kHuge}, 1, 0, 0},
      {{33, 10, 8, 10, 8, 0, 0, 1, kHuge}, 6, 5, -1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.setup.type << ", picture " << c.setup.w << " x " << c.setup.h
                                    << ", steps " << c.setup.sx << " x " << c.setup.sy);
    auto fx = MakeEffect(c.setup);
    const Outcome run = RunSteps(*fx, c.calls + 5);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.calls, c.calls);
    if (c.lastP >= 0) {
      EXPECT_EQ(run.lastP, c.lastP);
    }
    if (c.lastQ >= 0) {
      EXPECT_EQ(run.lastQ, c.lastQ);
    }
  }
}

// What every type leaves on the screen: the whole image at its place over the old screen, or for
// the pushes and full-screen pictures the whole new screen; the saved screen equals it and the
// counters are back at 0.
TEST(Transitions, EndShowingTheWholeImage) {
  for (const bool fullScreen : {false, true})
    for (const TTransitionInfo& t : TransitionTable()) {
      SCOPED_TRACE(testing::Message() << t.Name << (fullScreen ? ", full screen" : ""));
      const int block = t.Type >= 29 && t.Type <= 32 ? 3 : 2;
      auto fx = MakeEffect({t.Type, 16, 8, 24, 16, 4, 4, block, block, fullScreen});
      const bool firstEnds = !fx->Step();
      if (!firstEnds) {
        EXPECT_EQ(fx->State().RestoreFirst, !ClearsRestoreFirst(t.Type));
      }
      const Outcome run = firstEnds ? Outcome{1, 0, 0, true} : RunSteps(*fx, 1000);
      ASSERT_TRUE(run.ended);
      EXPECT_EQ(fx->State().RestoreFirst, !ClearsRestoreFirst(t.Type) || t.Type == 10);
      EXPECT_EQ(fx->State().ProgressX, 0);
      EXPECT_EQ(fx->State().ProgressY, 0);
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
          const bool inPlace = x >= 4 && x < 20 && y >= 4 && y < 12;
          const gfx::Pixel expected = inPlace                           ? PicturePixel(x - 4, y - 4)
                                      : IsPush(t.Type) || fullScreen ? gfx::PixelFromColor(kBackground)
                                                                        : kOld;
          if (fx->ScreenBitmap().GetPixel(x, y) != expected && wrong++ < 3)
            ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
          if (fx->SavedBitmap().GetPixel(x, y) != fx->ScreenBitmap().GetPixel(x, y) && wrong++ < 3)
            ADD_FAILURE() << "saved pixel (" << x << ", " << y << ")";
        }
    }
}

// A picture of nothing reveals nothing; the pushes still bring in the plain background.
TEST(Transitions, EndWithAnEmptyPicture) {
  for (const TTransitionInfo& t : TransitionTable()) {
    SCOPED_TRACE(t.Name);
    auto fx = MakeEffect({t.Type, 0, 0, 6, 4, 1, 1, 2, 2});
    ASSERT_TRUE(RunSteps(*fx, 1000).ended);
    const gfx::Pixel expected = IsPush(t.Type) ? gfx::PixelFromColor(kBackground) : kOld;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(fx->ScreenBitmap().GetPixel(x, y), expected) << x << ", " << y;
  }
}

// A probe: after `calls` calls, screen pixel (x, y) shows picture pixel (ix, iy), or what ix
// names when negative. Scaled frames only say that a pixel shows the picture: which source
// pixel a scaled one takes is the canvas's business.
constexpr int kOldScreen = -1, kScaled = -2, kBackgroundColour = -3;
struct Probe {
  int x, y, ix, iy;
};

bool ProbeHolds(gfx::Pixel p, const Probe& probe) {
  switch (probe.ix) {
    case kOldScreen: return p == kOld;
    case kScaled: return (p & 0x800000) != 0;
    case kBackgroundColour: return p == gfx::PixelFromColor(kBackground);
    default: return p == PicturePixel(probe.ix, probe.iy);
  }
}
struct ProbeCase {
  const char* what;
  Setup setup;
  int calls;
  std::vector<Probe> probes;
};

// Runs each case's calls, then checks its probes on the screen.
template <std::size_t N>
void ExpectProbes(const ProbeCase (&cases)[N]) {
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto fx = MakeEffect(c.setup);
    for (int i = 0; i < c.calls; ++i) fx->Step();
    for (const Probe& p : c.probes)
      EXPECT_TRUE(ProbeHolds(fx->ScreenBitmap().GetPixel(p.x, p.y), p))
          << "at (" << p.x << ", " << p.y << ") 0x" << std::hex << fx->ScreenBitmap().GetPixel(p.x, p.y);
  }
}

TEST(Transitions, ShowTheirFramesOnTheWay) {
  const ProbeCase cases[] = {
      {"wipe: the first frame shows nothing", {2, 10, 8, 10, 8, 0, 0, 2, 2}, 1, {{0, 0, -1, 0}}},
      {"wipe: band of P columns", {2, 10, 8, 12, 8, 2, 0, 2, 2}, 3, {{5, 7, 3, 7}, {6, 0, -1, 0}, {1, 0, -1, 0}}},
      {"wipe from bottom", {5, 4, 10, 4, 10, 0, 0, 2, 3}, 2, {{0, 7, 0, 7}, {0, 6, -1, 0}}},
      {"slide: each frame over a fresh copy of the old screen", {17, 10, 2, 20, 2, 5, 0, 2, 2}, 7,
       {{1, 0, -1, 0}, {2, 0, 0, 0}, {11, 0, 9, 0}, {12, 0, -1, 0}}},
      {"slide from right starts outside", {18, 10, 2, 20, 2, 5, 0, 2, 2}, 1, {{19, 0, -1, 0}}},
      {"slide from right", {18, 10, 2, 20, 2, 5, 0, 2, 2}, 2, {{18, 0, 0, 0}, {19, 0, 1, 0}, {17, 0, -1, 0}}},
      {"slide from top", {19, 2, 10, 2, 20, 0, 5, 2, 2}, 4, {{0, 0, 0, 4}, {0, 5, 0, 9}, {0, 6, -1, 0}}},
      {"diagonal from top-left: staircase", {6, 10, 8, 10, 8, 0, 0, 2, 2}, 3,
       {{5, 0, 5, 0}, {6, 0, -1, 0}, {3, 2, 3, 2}, {4, 2, -1, 0}, {1, 4, 1, 4}, {2, 4, -1, 0}}},
      {"diagonal from bottom-right", {7, 10, 8, 10, 8, 0, 0, 2, 2}, 2,
       {{9, 7, 9, 7}, {7, 7, -1, 0}, {9, 5, -1, 0}}},
      {"split out: centre row first", {11, 4, 7, 4, 7, 0, 0, 1, 1}, 1,
       {{0, 3, 0, 3}, {0, 2, 0, 2}, {0, 4, -1, 0}, {0, 1, -1, 0}}},
      {"split in: both edges first", {12, 4, 10, 4, 10, 0, 0, 2, 2}, 1,
       {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 8, 0, 8}, {0, 9, 0, 9}, {0, 2, -1, 0}, {0, 7, -1, 0}}},
      {"box in, wide image: top band not yet on the image", {15, 400, 300, 400, 300, 0, 0, 10, 10}, 6,
       {{200, 0, -1, 0}, {49, 150, 49, 150}, {350, 150, 350, 150}, {50, 150, -1, 0}}},
      {"box in, wide image: top band reaches it", {15, 400, 300, 400, 300, 0, 0, 10, 10}, 7,
       {{200, 9, 200, 9}, {200, 10, -1, 0}}},
      {"box out", {16, 10, 8, 10, 8, 0, 0, 2, 2}, 2, {{3, 2, 3, 2}, {6, 5, 6, 5}, {2, 2, -1, 0}, {7, 5, -1, 0}}},
      {"blocks left to right: last block", {29, 100, 50, 100, 50, 0, 0, 30, 20}, 11,
       {{85, 45, 85, 45}, {95, 45, -1, 0}}},
      {"blocks left to right: last block cut by the edges", {29, 100, 50, 100, 50, 0, 0, 30, 20}, 12,
       {{99, 49, 99, 49}}},
      {"blocks right to left: grid on the right edge", {30, 100, 50, 100, 50, 0, 0, 30, 20}, 3,
       {{10, 0, 10, 0}, {9, 0, -1, 0}, {99, 20, -1, 0}}},
      {"blocks right to left: row ends cut by the left edge", {30, 100, 50, 100, 50, 0, 0, 30, 20}, 4,
       {{0, 19, 0, 19}, {0, 20, -1, 0}}},
      {"blocks down: column by column", {31, 100, 50, 100, 50, 0, 0, 30, 20}, 3,
       {{29, 49, 29, 49}, {30, 0, -1, 0}}},
      {"blocks up: grid on the bottom edge", {32, 100, 50, 100, 50, 0, 0, 30, 20}, 3,
       {{0, 0, 0, 0}, {0, 9, 0, 9}, {30, 49, -1, 0}}},
      {"stretch: last band wider than the image", {21, 802, 2, 810, 2, 0, 0, 4, 4}, 202,
       {{803, 0, 801, 0}, {804, 0, -1, 0}}},
      {"stretch from bottom: band of Q rows", {24, 2, 8, 2, 8, 0, 0, 2, 2}, 2,
       {{0, 6, kScaled, 0}, {0, 7, kScaled, 0}, {0, 5, -1, 0}}},
      {"push right: old screen moves right, new screen follows", {25, 4, 2, 8, 2, 0, 0, 2, 2}, 2,
       {{0, 0, kBackgroundColour, 0}, {1, 0, kBackgroundColour, 0}, {2, 0, -1, 0}}},
      {"push up: new screen comes from below", {28, 2, 4, 2, 8, 0, 0, 2, 2}, 3,
       {{0, 3, -1, 0}, {0, 4, 0, 0}, {0, 7, 0, 3}}},
      {"zoom at Q = 100", {33, 800, 600, 820, 620, 10, 20, 4, 4}, 26,
       {{310, 245, kScaled, 0}, {509, 394, kScaled, 0}, {309, 300, -1, 0}, {510, 300, -1, 0}, {400, 244, -1, 0},
        {400, 395, -1, 0}}},
  };
  ExpectProbes(cases);
}

// The zoom's top and bottom edges are truncated after the place is added: where the band's half
// height has a fraction and the sum changes sign from it, truncating first would move the edge by
// a row. Scaled pixels follow the canvas's centre sampling (source row floor((2k + 1) * 6 / 4)).
TEST(Zoom, TruncatesTheBandEdgesWithThePlaceAdded) {
  const ProbeCase cases[] = {
      // P = 1, Q = 2 on a 4 x 3 image at y 2: dy = 1.5, top = trunc(2 + 1 - 1.5) = 1.
      {"place below the top", {33, 4, 3, 4, 8, 0, 2, 1, 2}, 2,
       {{1, 1, kScaled, 0}, {2, 3, kScaled, 0}, {1, 0, -1, 0}, {0, 1, -1, 0}, {3, 1, -1, 0}, {1, 4, -1, 0}}},
      // P = Q = 2 on an 8 x 6 image at y -2: dy = 1.5, top = trunc(-2 + 3 - 1.5) = 0, bottom = 2;
      // the band (2, 0, 6, 2) shows source rows 1 and 4 of columns 1, 3, 5, 7.
      {"place above the top", {33, 8, 6, 8, 6, 0, -2, 1, 1}, 3,
       {{2, 0, 1, 1}, {5, 0, 7, 1}, {2, 1, 1, 4}, {3, 1, 3, 4}, {2, 2, -1, 0}, {1, 0, -1, 0}}},
  };
  ExpectProbes(cases);
}

enum Shows { kShowsOld, kShowsNew, kShowsEither };

// Checks the screen rectangle (0, 0, w, h), where the picture lies at the top-left: `shows`
// says what each pixel should show.
template <class ShowsAt>
void ExpectShows(TBgEffect& fx, int w, int h, ShowsAt shows) {
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Shows expected = shows(x, y);
      const gfx::Pixel p = fx.ScreenBitmap().GetPixel(x, y);
      const bool ok = expected == kShowsEither ? p == kOld || p == PicturePixel(x, y)
                                               : p == (expected == kShowsNew ? PicturePixel(x, y) : kOld);
      if (!ok && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") should show the "
                      << (expected == kShowsNew ? "new" : "old") << " screen";
    }
}

Shows NewIf(bool revealed) { return revealed ? kShowsNew : kShowsOld; }

TEST(PatternDissolve, ShowsTheImageOnTheBlackCellsOfEachPattern) {
  auto fx = MakeEffect({10, 16, 16, 16, 16, 0, 0, 4, 4});
  for (int call = 1; call <= 8; ++call) {
    SCOPED_TRACE(testing::Message() << "call " << call);
    fx->Step();
    const auto& rows = kPatternRows[static_cast<std::size_t>(call - 1)];
    ExpectShows(*fx, 16, 16, [&](int x, int y) {
      return NewIf((rows[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1);
    });
  }
}

TEST(PatternDissolve, AfterCallFiveShowsForty) {
  auto fx = MakeEffect({10, 16, 16, 16, 16, 0, 0, 4, 4});
  for (int i = 0; i < 5; ++i) fx->Step();
  int shown = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) shown += fx->ScreenBitmap().GetPixel(x, y) == PicturePixel(x, y);
  EXPECT_EQ(shown, 40);
}

// The patterns repeat every 4 pixels, so a place 4 pixels off the grid dissolves as cleanly as
// one on it; 3 pixels off, the two grids disagree and show black or mixed pixels until the end.
TEST(PatternDissolve, OffTheGridMixesUntilTheLastCall) {
  for (const int pos : {3, 4}) {
    SCOPED_TRACE(testing::Message() << "place at " << pos);
    auto fx = MakeEffect({10, 16, 16, 24, 24, pos, pos, 4, 4});
    int mixed = 0;
    for (int call = 1; call <= 8; ++call) {
      fx->Step();
      for (int y = pos; y < pos + 16; ++y)
        for (int x = pos; x < pos + 16; ++x) {
          const gfx::Pixel p = fx->ScreenBitmap().GetPixel(x, y);
          mixed += p != kOld && p != PicturePixel(x - pos, y - pos);
        }
    }
    EXPECT_EQ(mixed > 0, pos == 3);
    EXPECT_FALSE(fx->Step());
    for (int y = pos; y < pos + 16; ++y)
      for (int x = pos; x < pos + 16; ++x)
        ASSERT_EQ(fx->ScreenBitmap().GetPixel(x, y), PicturePixel(x - pos, y - pos));
  }
}

TEST(Iris, GrowsAnEllipseFromTheCentre) {
  auto fx = MakeEffect({34, 40, 30, 40, 30, 0, 0, 4, 4});
  for (int i = 0; i < 4; ++i) fx->Step();  // the last ellipse is (8, 3, 32, 27), for P = Q = 12
  ExpectShows(*fx, 40, 30, [](int x, int y) {
    const double dx = (x + 0.5 - 20) / 12, dy = (y + 0.5 - 15) / 12;
    const double r = dx * dx + dy * dy;
    return r < 0.8 ? kShowsNew : r > 1.2 ? kShowsOld : kShowsEither;  // the outline's pixels vary
  });
}

TEST(Fans, HalfWayTheFanFromLeftShowsTheUpperHalf) {
  auto fx = MakeEffect({35, 40, 30, 40, 30, 0, 0, 4, 4});
  for (int i = 0; i < 46; ++i) fx->Step();  // P = 180: the line points right along row 15
  ExpectShows(*fx, 40, 30, [](int, int y) { return NewIf(y < 15); });
}

TEST(Fans, EachStartsAtItsEdgeAndTurnsClockwise) {
  // After a quarter turn (P = 180) each fan has swept the half of the image on the side where
  // the line started: left fan up, top fan right, right fan down, bottom fan left.
  struct Case {
    int type;
    bool (*swept)(int x, int y);
  };
  const Case cases[] = {
      {35, [](int, int y) { return y < 15; }},
      {36, [](int x, int) { return x > 20; }},
      {37, [](int, int y) { return y > 15; }},
      {38, [](int x, int) { return x < 20; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    auto fx = MakeEffect({c.type, 40, 30, 40, 30, 0, 0, 4, 4});
    for (int i = 0; i < 46; ++i) fx->Step();
    ExpectShows(*fx, 40, 30, [&](int x, int y) {
      if (c.swept(x, y)) return kShowsNew;
      return c.swept(x + 1, y) || c.swept(x - 1, y) || c.swept(x, y + 1) || c.swept(x, y - 1) ? kShowsEither
                                                                                              : kShowsOld;
    });
  }
}

// On an image much taller than wide the line from the top pivot is shorter than the image:
// pointing down it ends inside, the fill runs round its end and that frame reveals nothing new.
// The last call still shows the whole image.
TEST(Fans, AShortLineRevealsNothingNewUntilTheEnd) {
  auto fx = MakeEffect({36, 10, 60, 10, 60, 0, 0, 4, 4});
  for (int i = 0; i < 45; ++i) fx->Step();
  const gfx::TBitmap before = fx->ScreenBitmap();
  fx->Step();  // P = 180: the line from (5, -1) ends at (5, 41)
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(fx->ScreenBitmap().GetPixel(x, y), before.GetPixel(x, y));
  ASSERT_TRUE(RunSteps(*fx, 100).ended);
  ExpectShows(*fx, 10, 60, [](int, int) { return kShowsNew; });
}

TEST(Clock, AtThreeOClockShowsTheTopRightQuarter) {
  auto fx = MakeEffect({39, 40, 30, 40, 30, 0, 0, 2, 2});
  for (int i = 0; i < 46; ++i) fx->Step();  // P = 90
  // The twelve o'clock line is column 20, the hand row 14; both stay unrevealed.
  ExpectShows(*fx, 40, 30, [](int x, int y) { return NewIf(x > 20 && y < 14); });
}

}  // namespace
}  // namespace effects::test
