/*
 * Checks TLogo, a moving logo that cycles through pictures, by running it on a virtual clock and
 * comparing pixels, timer states and positions. MakeLogo fills in a logo's settings and builds its
 * pictures, Start sets it going, and the clock is then moved to chosen times or, through RunTo,
 * from event to event. Showing ties the two sides together by telling which source picture the
 * picture effect's screen equals at that moment. Some tests leave Start out and call BuildPicture,
 * BuildMask, PrepareTransition or ConfigurePath directly.
 */
#include "overlays/logo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/exceptions.h"
#include "effects/bgeffect/bgeffect.h"
#include "helpers/virtual_app.h"
#include "support/thdtimer/thdtimer.h"
#include "components/timer.h"

namespace overlays {
namespace {

using gfx::Pixel;

// None of these is black or white, because the border around a picture is black and the default
// mask uses both; a matching pixel therefore points to one source.
constexpr Pixel kRed = gfx::MakePixel(200, 0, 0);
constexpr Pixel kGreen = gfx::MakePixel(0, 200, 0);
constexpr Pixel kBlue = gfx::MakePixel(0, 0, 200);
constexpr Pixel kGrey = gfx::MakePixel(128, 128, 128);

// A flat colour keeps the expected values simple: stretched from 3 x 3 to 12 x 6, the picture
// still has this colour in each of its pixels.
gfx::TBitmap Solid(int width, int height, Pixel colour) {
  gfx::TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour);
  return bitmap;
}

// The sizes are compared first, so the loops stay within the bounds of both bitmaps, and bitmaps
// of different size count as different.
bool SamePixels(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

// The picture wholly shown by the picture effect, or -1 while a transition mixes two.
int Showing(TLogo& logo) {
  // The first match wins, so the result is clear only if the pictures differ, which the tests
  // ensure by giving each its own colour.
  for (int j = 0; j < logo.NumberLogo(); ++j)
    if (SamePixels(logo.PictureEffect->ScreenBitmap(), *logo.Pictures[j])) return j;
  return -1;
}

// One picture's settings, which MakeLogo spreads over the logo's arrays. The speed becomes the
// interval of the transition timer and display that of the display timer, so {kRed, 2, 10, 100}
// stands for 100 ms and comes in with type 2 at a tick every 10 ms.
struct LogoPicture {
  Pixel colour;
  int type;
  int speed;
  int display;
};

class LogoTest : public ::testing::Test {
protected:
  // A 20 x 10 box bouncing 3 and 2 pixels per 40 ms tick; each 12 x 6 picture is composed the
  // way the logo set-up does it, then the picture sizes become the box size.
  std::unique_ptr<TLogo> MakeLogo(const std::vector<LogoPicture>& pictures, bool masked = false) {
    auto logo = std::make_unique<TLogo>(&owner);
    logo->MoveWidth = 320.0f;
    logo->MoveHeight = 200.0f;
    logo->BigWidthLogo = 20;
    logo->BigHeightLogo = 10;
    logo->EffectLogo = 1;
    logo->Option3Logo = 3;
    logo->Option4Logo = 2;
    logo->Option8Logo = 40;
    logo->LogoMaskEnabled = masked;
    // The count is set first because the loops below run to NumberLogo(); with a count of 0 they
    // would fill in and build nothing.
    logo->SetNumberLogo(static_cast<int>(pictures.size()));
    for (int j = 0; j < logo->NumberLogo(); ++j) {
      logo->EffectTypes[j] = pictures[j].type;
      logo->TransitionSpeed[j] = pictures[j].speed;
      logo->DisplayTime[j] = pictures[j].display;
      logo->LogoWidth[j] = 12;
      logo->LogoHeight[j] = 6;
    }
    for (int j = 0; j < logo->NumberLogo(); ++j)
      logo->BuildPicture(Solid(3, 3, pictures[j].colour), j);
    // Has to follow BuildPicture, which takes these fields as the size of the picture inside the
    // box: with 20 x 10 already set, the picture would fill the box and leave no border.
    for (int j = 0; j < logo->NumberLogo(); ++j) {
      logo->LogoWidth[j] = logo->BigWidthLogo;
      logo->LogoHeight[j] = logo->BigHeightLogo;
    }
    return logo;
  }

  // Runs the clock event by event up to t, calling check after each event.
  template <typename Check>
  void RunTo(platform::Millis t, Check check) {
    // The next event is looked up afresh on each pass, because a callback can start or stop timers
    // and so change what comes next. An event exactly at t still runs, and an empty result ends
    // the loop.
    for (std::optional<platform::Millis> next = loop->NextEventTime(); next && *next <= t;
         next = loop->NextEventTime()) {
      loop->AdvanceTo(*next);
      check();
    }
    // Brings the clock to t itself when the last event came earlier; check is not called for this
    // last stretch.
    loop->AdvanceTo(t);
  }

  // The order of these members matters: loop is taken from app, and as members are destroyed in
  // reverse, owner goes before the app and its clock.
  testhelpers::VirtualApp app;
  platform::sim::VirtualLoop* loop = &app.Clock();
  base::TComponent owner{nullptr};  // stands for the saver window
};

TEST_F(LogoTest, FirstPictureIsShownAtOnceAndTheLogoWaitsForItsFirstMove) {
  auto logo = MakeLogo({{kRed, 2, 10, 100}, {kGreen, 2, 10, 100}});
  logo->Start();
  EXPECT_EQ(Showing(*logo), 0);
  EXPECT_TRUE(logo->DisplayTimer->Enabled());
  EXPECT_FALSE(logo->TransitionTimer->Enabled());
  // CurrentPicture already names the picture that comes in next, while picture 0 still stands.
  EXPECT_EQ(logo->CurrentPicture, 1);
  // The logo is still in the corner although its path has moved on to (3, 2). Tick n shows step n
  // + 1, so 40 ms gives (2 x 3, 2 x 2) = (6, 4) and 80 ms gives (9, 6).
  EXPECT_EQ(logo->X, 0);
  EXPECT_EQ(logo->Y, 0);
  // Start took the path's first step, so the first tick shows its second.
  loop->AdvanceTo(40);
  EXPECT_EQ(logo->X, 6);
  EXPECT_EQ(logo->Y, 4);
  loop->AdvanceTo(80);
  EXPECT_EQ(logo->X, 9);
  EXPECT_EQ(logo->Y, 6);
}

TEST_F(LogoTest, PicturesCycleStandingThenComingInWithTheirOwnTransitions) {
  auto logo = MakeLogo({{kRed, 3, 10, 100}, {kGreen, 2, 10, 100}, {kBlue, 2, 10, 100}});
  logo->Start();
  std::vector<int> standing{Showing(*logo)};
  std::vector<int> types;
  bool wasStanding = true;
  // Changes are found by comparing the display timer with its state after the previous event.
  // Switched on, it means that a picture has just come to rest; switched off, that a transition
  // has just begun and PictureEffect already holds its type.
  RunTo(1200, [&] {
    const bool isStanding = logo->DisplayTimer->Enabled();
    // Exactly one of the two timers is on after each event. A failed ASSERT leaves just the
    // lambda, so RunTo carries on with the later events.
    ASSERT_NE(isStanding, logo->TransitionTimer->Enabled()) << "at " << loop->Now();
    if (isStanding && !wasStanding) standing.push_back(Showing(*logo));
    if (!isStanding && wasStanding) types.push_back(logo->PictureEffect->EffectType());
    wasStanding = isStanding;
  });
  // Six standing pictures need five finished transitions, so this check also covers the five types
  // read below and keeps both iterator ranges inside their vectors.
  ASSERT_GE(standing.size(), 6u);
  EXPECT_EQ(std::vector<int>(standing.begin(), standing.begin() + 6),
            (std::vector<int>{0, 1, 2, 0, 1, 2}));
  // Picture 0 came in by a cut the first time and by its own type when the cycle came back.
  EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 5), (std::vector<int>{2, 2, 3, 2, 2}));
}

TEST_F(LogoTest, ASinglePictureComesInAgainOverItself) {
  auto logo = MakeLogo({{kRed, 2, 10, 100}});
  logo->Start();
  // With one picture the next one is picture 0 again, since 0 + 1 wraps round to 0 at a count of
  // 1.
  EXPECT_EQ(logo->CurrentPicture, 0);
  int transitions = 0;
  bool wasStanding = true;
  RunTo(1000, [&] {
    const bool isStanding = logo->DisplayTimer->Enabled();
    if (!isStanding && wasStanding) ++transitions;
    if (isStanding) {
      EXPECT_EQ(Showing(*logo), 0) << "at " << loop->Now();
    }
    EXPECT_EQ(logo->CurrentPicture, 0);
    wasStanding = isStanding;
  });
  EXPECT_GE(transitions, 3);
}

// The two zeros stop the cycle at different points. Display time 0 gives the display timer no
// tick, so no transition begins; speed 0 lets the transition to picture 1 begin, but its timer
// does not tick, so picture 0 stays on the screen. The motion has its own timer and goes on in
// both cases.
TEST_F(LogoTest, AZeroDisplayTimeOrTransitionSpeedStopsTheCycleButNotTheMotion) {
  struct Case {
    const char* name;
    std::vector<LogoPicture> pictures;
    bool transitionEnabled;
  };
  const Case cases[] = {
      {"display time 0", {{kRed, 2, 10, 0}, {kGreen, 2, 10, 100}}, false},
      {"transition speed 0", {{kRed, 2, 10, 100}, {kGreen, 2, 0, 100}}, true},
  };
  for (const Case& c : cases) {
    auto logo = MakeLogo(c.pictures);
    logo->Start();
    // Relative, because both cases share one clock: the first runs from 0 to 2000 ms and the
    // second from there to 4000 ms.
    loop->AdvanceBy(2000);
    EXPECT_EQ(Showing(*logo), 0) << c.name;
    EXPECT_EQ(logo->TransitionTimer->Enabled(), c.transitionEnabled) << c.name;
    EXPECT_NE(logo->X, 0) << c.name;
  }
}

// The motion and transition timers are threaded timers with 16-bit intervals; the display
// timer's interval is not cut.
TEST_F(LogoTest, ThreadedTimerIntervalsWrapAtSixteenBitsTheDisplayTimeDoesNot) {
  // 65576 - 65536 = 40 and 65546 - 65536 = 10, so the cut intervals come out as ordinary ones. Cut
  // the same way, 70000 would be 4464, which the checks at 69999 and 70000 rule out.
  auto logo = MakeLogo({{kRed, 2, 10, 70000}, {kGreen, 2, 65546, 100}});
  logo->Option8Logo = 65576;
  logo->Start();
  EXPECT_EQ(logo->MotionTimer->Interval(), 40);
  EXPECT_EQ(logo->DisplayTimer->Interval(), 70000u);
  loop->AdvanceTo(40);
  EXPECT_EQ(logo->X, 6) << "the first move comes after 40 ms";
  loop->AdvanceTo(69999);
  EXPECT_TRUE(logo->DisplayTimer->Enabled());
  loop->AdvanceTo(70000);
  EXPECT_TRUE(logo->TransitionTimer->Enabled());
  EXPECT_EQ(logo->TransitionTimer->Interval(), 10);
  // The start of the transition has already loaded picture 1's display time, ready for the moment
  // it comes to rest.
  EXPECT_EQ(logo->DisplayTimer->Interval(), 100u);
}

// An interval of 0 means no ticks, and since the logo takes a new position on a tick, it is still
// at (0, 0) after a full second.
TEST_F(LogoTest, AZeroMotionIntervalKeepsTheLogoAtTheCorner) {
  auto logo = MakeLogo({{kRed, 2, 10, 100}, {kGreen, 2, 10, 100}});
  logo->Option8Logo = 0;
  logo->Start();
  loop->AdvanceTo(1000);
  EXPECT_EQ(logo->X, 0);
  EXPECT_EQ(logo->Y, 0);
}

TEST_F(LogoTest, PicturesAreCentredOnBlackWithATransparentBorderInTheDefaultMask) {
  auto logo = MakeLogo({{kRed, 2, 10, 100}}, true);
  const gfx::TBitmap& picture = *logo->Pictures[0];
  const gfx::TBitmap& mask = *logo->Masks[0];
  ASSERT_EQ(picture.Width(), 20);
  ASSERT_EQ(picture.Height(), 10);
  ASSERT_EQ(mask.Width(), 20);
  // The 12 x 6 picture sits at (4, 2) to (16, 8).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // The margins are (20 - 12) / 2 = 4 and (10 - 6) / 2 = 2. In the mask, black marks the
      // picture and white the transparent part around it.
      const bool inside = x >= 4 && x < 16 && y >= 2 && y < 8;
      EXPECT_EQ(picture.GetPixel(x, y), inside ? kRed : gfx::kBlackPixel) << x << "," << y;
      EXPECT_EQ(mask.GetPixel(x, y), inside ? gfx::kBlackPixel : gfx::kWhitePixel) << x << ","
                                                                                   << y;
    }
}

// BuildPicture lays down the default mask in both passes, and MaskEnabled[0] decides whether
// BuildMask then overwrites the 12 x 6 rectangle. Grey does not occur in the default mask, so it
// can come from the mask picture alone.
TEST_F(LogoTest, AMaskPictureReplacesThePictureRectangleOnlyWhenEnabled) {
  for (bool enabled : {false, true}) {
    auto logo = std::make_unique<TLogo>(&owner);
    logo->BigWidthLogo = 20;
    logo->BigHeightLogo = 10;
    logo->LogoMaskEnabled = true;
    logo->SetNumberLogo(1);
    logo->LogoWidth[0] = 12;
    logo->LogoHeight[0] = 6;
    logo->MaskEnabled[0] = enabled;
    logo->BuildPicture(Solid(3, 3, kRed), 0);
    logo->BuildMask(Solid(2, 2, kGrey), 0);
    const gfx::TBitmap& mask = *logo->Masks[0];
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= 4 && x < 16 && y >= 2 && y < 8;
        const Pixel expected = !inside ? gfx::kWhitePixel : enabled ? kGrey : gfx::kBlackPixel;
        EXPECT_EQ(mask.GetPixel(x, y), expected) << "enabled " << enabled << " " << x << "," << y;
      }
  }
}

// The box is widened from 20 to 200 to make the rule visible: a tenth of 20 is 2, the same as the
// ordinary step, while a tenth of 200 is 20. Types 28 and 33 lie just outside the range 29 to 32
// and keep the step of 2.
TEST_F(LogoTest, BlockTransitionsUseATenthOfTheBoxWidth) {
  struct Case {
    int type, step;
  };
  for (const Case c : {Case{28, 2}, Case{29, 2}, Case{30, 2}, Case{32, 2}, Case{33, 2}}) {
    auto logo = MakeLogo({{kRed, 2, 10, 100}, {kGreen, c.type, 10, 100}});
    logo->BigWidthLogo = 200;
    logo->LogoWidth[1] = 200;
    // Set by hand because Start is not called here; PrepareTransition takes the transition type
    // from the picture that CurrentPicture names.
    logo->CurrentPicture = 1;
    logo->PrepareTransition();
    const int expected = c.type >= 29 && c.type <= 32 ? 20 : c.step;
    EXPECT_EQ(logo->PictureEffect->StepX(), expected) << "type " << c.type;
    EXPECT_EQ(logo->PictureEffect->StepY(), expected) << "type " << c.type;
    EXPECT_EQ(logo->MaskEffect->StepX(), expected) << "type " << c.type;
  }
}

// The mask has to change in step with its picture, or the logo would be cut out with the shape of
// another picture. The types differ on purpose: 30 takes the block step, 2 and 15 do not.
TEST_F(LogoTest, PictureAndMaskEffectsFinishOnTheSameTick) {
  auto logo = MakeLogo({{kRed, 2, 10, 100}, {kGreen, 15, 10, 100}, {kBlue, 30, 10, 100}}, true);
  logo->Start();
  int transitionTicks = 0;
  RunTo(1000, [&] {
    EXPECT_EQ(logo->MaskEffect->State().Running, logo->PictureEffect->State().Running)
        << "at " << loop->Now();
    if (logo->TransitionTimer->Enabled()) ++transitionTicks;
    if (logo->DisplayTimer->Enabled()) {
      const int k = Showing(*logo);
      // Stops the check on -1, which would otherwise be used as an index into Masks.
      ASSERT_NE(k, -1) << "at " << loop->Now();
      EXPECT_TRUE(SamePixels(logo->MaskEffect->ScreenBitmap(), *logo->Masks[k]))
          << "at " << loop->Now();
    }
  });
  // Without a single transition the equal Running states above would prove nothing.
  EXPECT_GT(transitionTicks, 0);
}

// The limit is 11 pictures, so the valid indexes end at 10. A refused count leaves the old one in
// place. The build methods check their index on their own and throw std::out_of_range, not
// ERangeError.
TEST_F(LogoTest, PictureCountsBeyondElevenAreRefused) {
  TLogo logo(&owner);
  EXPECT_THROW(logo.SetNumberLogo(12), base::ERangeError);
  EXPECT_THROW(logo.SetNumberLogo(-1), base::ERangeError);
  EXPECT_EQ(logo.NumberLogo(), 0);
  logo.SetNumberLogo(11);
  EXPECT_EQ(logo.NumberLogo(), 11);
  logo.BigWidthLogo = 4;
  logo.BigHeightLogo = 4;
  EXPECT_THROW(logo.BuildPicture(Solid(1, 1, kRed), 11), std::out_of_range);
  EXPECT_THROW(logo.BuildMask(Solid(1, 1, kRed), -1), std::out_of_range);
}

// The constructor registers five components with the owner, three timers and two effects. The
// destructor takes the timers away again, so 5 - 3 = 2 remain.
TEST_F(LogoTest, DestroyingTheLogoFreesItsTimersAndLeavesTheEffectsToTheOwner) {
  const int before = owner.ComponentCount();
  {
    TLogo logo(&owner);
    EXPECT_EQ(owner.ComponentCount(), before + 5);
  }
  EXPECT_EQ(owner.ComponentCount(), before + 2);
}

// Input of one ConfigurePath run: kind goes to EffectLogo and flags[0] to Option10Logo. An empty
// {} leaves the flags false.
struct PathCase {
  const char* name;
  float screen[2];
  int kind;
  int options[5];  // Option1Logo to Option5Logo
  bool flags[3];
};

// Options 1 and 2 are scaled from a design area of 281 x 193 to the screen and truncated: 100 *
// 1024 / 281 = 364.4 gives 364, and 50 * 768 / 193 = 198.96 gives 198. The same pair feeds the
// orbit radii, the Lissajous amplitudes and the ends of the line.
TEST_F(LogoTest, SettingsBecomeMotionParameters) {
  struct Case {
    PathCase in;
    int rx, ry;
    int bounceDx, bounceDy, orbitSpeed, ballBounces;
    float ballDamping, frequencyY, frequencyX;
  };
  // Options 3 and 4 reach the parameters of several kinds at once, and the kind sets their unit.
  // Kind 4 divides both by 10, so 10 and 20 become 1 and 2; kind 3 divides option 4 alone, so 20
  // becomes a damping of 2.0 while the 4 bounces stay whole; kind 2 takes both as they are.
  const Case cases[] = {
      {{"design units scale to 1024 x 768", {1024, 768}, 2, {100, 50, 3, 2, 1}, {}},
       364, 198, 3, 2, 3, 3, 2.0f, 3.0f, 2.0f},
      {{"the design area maps onto 800 x 600", {800, 600}, 2, {281, 193, 1, 1, 1}, {}},
       800, 600, 1, 1, 1, 1, 1.0f, 1.0f, 1.0f},
      {{"Lissajous frequencies in tenths", {800, 600}, 4, {10, 10, 10, 20, 5}, {}},
       28, 31, 1, 2, 1, 1, 2.0f, 1.0f, 2.0f},
      {{"ball damping in tenths", {800, 600}, 3, {0, 0, 4, 20, 0}, {true}},
       0, 0, 4, 2, 4, 4, 2.0f, 4.0f, 2.0f},
  };
  for (const Case& c : cases) {
    TLogo logo(&owner);
    logo.MoveWidth = c.in.screen[0];
    logo.MoveHeight = c.in.screen[1];
    logo.BigWidthLogo = 30;
    logo.BigHeightLogo = 20;
    logo.EffectLogo = c.in.kind;
    logo.Option1Logo = c.in.options[0];
    logo.Option2Logo = c.in.options[1];
    logo.Option3Logo = c.in.options[2];
    logo.Option4Logo = c.in.options[3];
    logo.Option5Logo = c.in.options[4];
    logo.Option10Logo = c.in.flags[0];
    logo.ConfigurePath();
    const TMotionPath& p = logo.Path;
    EXPECT_EQ(p.Kind, c.in.kind) << c.in.name;
    EXPECT_EQ(p.Bounce.areaWidth, int(c.in.screen[0])) << c.in.name;
    EXPECT_EQ(p.Orbit.spriteWidth, 30) << c.in.name;
    EXPECT_EQ(p.Orbit.radiusX, c.rx) << c.in.name;
    EXPECT_EQ(p.Orbit.radiusY, c.ry) << c.in.name;
    EXPECT_EQ(p.Lissajous.amplitudeX, c.rx) << c.in.name;
    // Without the third flag the line is vertical: rx and ry are x at its top and bottom.
    EXPECT_EQ(p.Line.x0, c.rx) << c.in.name;
    EXPECT_EQ(p.Line.x1, c.ry) << c.in.name;
    EXPECT_EQ(p.Bounce.dx, c.bounceDx) << c.in.name;
    EXPECT_EQ(p.Bounce.dy, c.bounceDy) << c.in.name;
    EXPECT_EQ(p.Orbit.speed, c.orbitSpeed) << c.in.name;
    EXPECT_EQ(p.Ball.bounces, c.ballBounces) << c.in.name;
    EXPECT_EQ(p.Ball.damping, c.ballDamping) << c.in.name;
    EXPECT_EQ(p.Ball.leftToRight, c.in.flags[0]) << c.in.name;
    EXPECT_EQ(p.Lissajous.frequencyY, c.frequencyY) << c.in.name;
    EXPECT_EQ(p.Lissajous.frequencyX, c.frequencyX) << c.in.name;
    EXPECT_EQ(p.Lissajous.speed, c.in.options[4]) << c.in.name;
  }
}

}  // namespace
}  // namespace overlays
