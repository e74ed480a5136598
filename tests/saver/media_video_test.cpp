// The video window on the simulated platform: its first place, its motion with the video's own
// scaling rules, the preferences of logo 0, the clip looping in the panel, and its errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/media_writer.h"
#include "backends/sim/sim_media.h"
#include "backends/sim/sim_window.h"
#include "support/thdtimer/thdtimer.h"
#include "saver/f_saver_media.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Bundles a saver run with simulated media devices. The scope takes a reference to devices, so
// devices has to stay declared first: members are constructed in the order they are declared.
struct VideoRun : SaverRun {
  explicit VideoRun(platform::sim::TScreenSize screen = {40, 30}) : SaverRun(screen) {}
  platform::sim::SimMediaDevices devices;
  platform::MediaDevicesScope scope{devices};

  // Usable only after Start, which creates the form. The cast to a reference throws std::bad_cast
  // on a window of another backend, so a wrong set-up ends the test instead of reading a null
  // pointer.
  const platform::sim::SimPanel& Panel() {
    return dynamic_cast<const platform::sim::SimWindow&>(Form().Window()).SimVideoPanel();
  }
  // Reads the window's Screen(), not the Frame() that SaverRun::Screen returns, because the pixel
  // checks here must see the panel as well.
  gfx::TBitmap ScreenWithPanel() {
    return dynamic_cast<const platform::sim::SimWindow&>(Form().Window()).Screen();
  }
  platform::TRect Bounds() { return Panel().Bounds(); }
};

// A 3-frame clip at 10 frames a second: red, green, blue.
testhelpers::Bytes Clip(const std::string& dir, int width = 16, int height = 12) {
  // The writer works on a path, so the clip takes a detour through a file to become bytes. The
  // file is removed again before the saver starts.
  const std::string path = dir + "/clip-source.avi";
  testhelpers::WriteAvi(path, {.width = width,
                               .height = height,
                               .framesPerSecond = 10,
                               .colors = {kRed, kGreen, kBlue},
                               .frames = 3,
                               .withSound = false});
  testhelpers::Bytes bytes = testhelpers::ReadFileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// Gives a package that sets up without errors. Tests chain further Set calls on the result to
// replace single values, so what they leave out keeps the value given here.
SaverPackage WithVideo(const testhelpers::Bytes& clip, int kind, int width = 10, int height = 8) {
  SaverPackage package;
  package.Set("VideoScr", "true")
      .Set("VidEffect", std::to_string(kind))
      .Item("VideoPointer", "VideoCount", clip);
  // Options 1 to 8 all need a text, even for kinds of motion that ignore them: a missing one reads
  // as '' and stops the set-up with an integer error. Option 3 and option 8, the timer's interval,
  // then get values other than 0.
  for (int i = 1; i <= 8; ++i) package.Set("VidOption" + std::to_string(i), "0");
  package.Set("VidOption3", "2").Set("VidOption8", "40");
  return package.Set("VidHSize", std::to_string(width))
      .Set("VidVSize", std::to_string(height))
      .Set("VidPosX", "0")
      .Set("VidPosY", "0");
}

// The centred place on the 40 x 30 screen is (40 - 10) / 2 = 15 and (30 - 8) / 2 = 11. The offset
// 3, -5 moves that to 18, 6 and leaves the size at 10 x 8. The place is read after a second, with
// the timer off, to show that nothing moved it.
TEST(SaverVideo, KindZeroStaysAtTheCentredPlacePlusTheOffset) {
  const struct {
    int posX, posY;
    platform::TRect bounds;
  } cases[] = {{0, 0, {15, 11, 25, 19}}, {3, -5, {18, 6, 28, 14}}};
  for (const auto& c : cases) {
    VideoRun run;
    run.Start(WithVideo(Clip(run.Dirs.Root()), 0)
                  .Set("VidPosX", std::to_string(c.posX))
                  .Set("VidPosY", std::to_string(c.posY)));
    run.At(1000);
    EXPECT_EQ(run.Bounds(), c.bounds);
    EXPECT_TRUE(run.Panel().Visible());
    EXPECT_TRUE(run.Panel().CursorHidden());
    EXPECT_FALSE(run.Form().VideoTimer->Enabled());
  }
}

// At 10 frames a second a picture lasts 100 ms and the clip 300 ms. The picture due is the time
// modulo 300, divided by 100: 420 gives 120 and so green, 950 gives 50 and so red. The probed
// pixel 20, 15 lies in the middle of the panel, which covers 15 to 25 across and 11 to 19 down.
TEST(SaverVideo, TheClipLoopsInThePanelScaledToTheWindowSize) {
  VideoRun run;
  run.Start(WithVideo(Clip(run.Dirs.Root(), 16, 12), 0, 10, 8));
  const struct {
    platform::Millis at;
    gfx::Pixel color;
  } frames[] = {{0, kRed}, {150, kGreen}, {250, kBlue}, {300, kRed}, {420, kGreen}, {950, kRed}};
  for (const auto& f : frames) {
    run.At(f.at);
    EXPECT_EQ(run.Panel().Picture().Width(), 10);
    EXPECT_EQ(run.Panel().Picture().Height(), 8);
    EXPECT_TRUE(PixelNear(run.ScreenWithPanel(), 20, 15, f.color)) << "at " << f.at;
  }
  EXPECT_THAT(run.Trace().Of("video-start"), ElementsAre("0 video-start"));
  EXPECT_THAT(run.Trace().Of("video-loop"),
              ElementsAre("300 video-loop", "600 video-loop", "900 video-loop"));
  // The folder is checked after Close, because the clip's temporary file may stay in use as long
  // as the form lives.
  run.Close();
  EXPECT_TRUE(std::filesystem::is_empty(run.Dirs.SystemDir()));
}

// Where the window draws the panel into its frames, every new picture makes the next frame
// cover the panel, though the panel stays where it is.
TEST(SaverVideo, APanelDrawnIntoTheFramesShowsEachPictureWithTheNextFrame) {
  // The samples lie 60 ms after a picture change, at 160 for the change at 100 for example, which
  // leaves time for a frame to follow it. Pixel 15, 11 is the panel's first one, so a frame that
  // covers only part of the panel fails.
  VideoRun run;
  run.Start(WithVideo(Clip(run.Dirs.Root(), 16, 12), 0, 10, 8));
  dynamic_cast<platform::sim::SimWindow&>(run.Form().Window()).SimVideoPanel().SetDrawnIntoFrames(true);
  const struct {
    platform::Millis at;
    gfx::Pixel color;
  } frames[] = {{60, kRed}, {160, kGreen}, {260, kBlue}, {360, kRed}, {460, kGreen}, {960, kRed}};
  for (const auto& f : frames) {
    run.At(f.at);
    EXPECT_TRUE(PixelNear(run.ScreenWithPanel(), 20, 15, f.color)) << "at " << f.at;
    EXPECT_TRUE(PixelNear(run.ScreenWithPanel(), 15, 11, f.color)) << "the panel's corner at " << f.at;
  }
}

// Until the first tick the window stands at the centred place, as with kind 0. Option 8 is 40, so
// the tick at 40 makes the jump, and the check at 400 shows that later ticks leave the window in
// the corner.
TEST(SaverVideo, TargetRunJumpsToTheTopLeftCornerAtTheFirstTick) {
  VideoRun run;
  run.Start(WithVideo(Clip(run.Dirs.Root()), 6));
  EXPECT_EQ(run.Bounds(), (platform::TRect{15, 11, 25, 19}));
  EXPECT_EQ(run.Form().VideoTimer->Interval(), 40);
  for (platform::Millis t : {40, 400}) {
    run.At(t);
    EXPECT_EQ(run.Bounds(), (platform::TRect{0, 0, 10, 8})) << "at " << t;
  }
}

// 65576 - 65536 = 40, so the timer must behave as if option 8 were 40. The checks at 39 and 40
// show that the tick really comes then, beyond the interval merely reading as 40.
TEST(SaverVideo, TheTickIntervalWrapsAtSixteenBits) {
  VideoRun run;
  run.Start(WithVideo(Clip(run.Dirs.Root()), 6).Set("VidOption8", "65576"));
  EXPECT_EQ(run.Form().VideoTimer->Interval(), 40);
  run.At(39);
  EXPECT_EQ(run.Bounds(), (platform::TRect{15, 11, 25, 19}));
  run.At(40);
  EXPECT_EQ(run.Bounds(), (platform::TRect{0, 0, 10, 8}));
}

// Vertical forward line: from (VidOption1, 0) to (VidOption2, ScreenHeight), the values as they
// are, starting one window height above the top edge.
TEST(SaverVideo, TheLineTakesItsEndsUnscaled) {
  // The screen is large enough for scaling to show: the radii in the next test are tripled on the
  // same screen.
  VideoRun run({1024, 768});
  run.Start(WithVideo(Clip(run.Dirs.Root()), 5, 30, 20)
                .Set("VidOption1", "100")
                .Set("VidOption2", "300")
                .Set("VidOption3", "4")
                .Set("VidOption10", "true"));
  // One tick has run by now. The top edge went from -20 to -16, and the window's 30 x 20 puts the
  // other edges at 125 and 4.
  run.At(40);
  // slope 200 / 768; start x = trunc(100 - 20 x slope) = 94; one step of 4 down the line.
  EXPECT_EQ(run.Bounds(), (platform::TRect{95, -16, 125, 4}));
}

// Both axes get the whole factor 3 on this screen: 100 becomes 300 and 50 becomes 150.
TEST(SaverVideo, RadiiScaleByWholeDesignUnits) {
  VideoRun run({1024, 768});
  run.Start(WithVideo(Clip(run.Dirs.Root()), 2).Set("VidOption1", "100").Set("VidOption2", "50"));
  EXPECT_EQ(run.Form().Media->VideoPath.Orbit.radiusX, 300);
  EXPECT_EQ(run.Form().Media->VideoPath.Orbit.radiusY, 150);
}

// The preferences win over the package, which says 2, 9 and 40 for options 3, 4 and 8. They must
// be written before Start, and all three are needed: once the preferences key exists, one left out
// is an error. For kind 1, options 3 and 4 become the steps across and down.
TEST(SaverVideo, LogoZerosPreferencesSetTheVideosSpeedsAndInterval) {
  VideoRun run;
  run.SetPreference("BgFullScreen", 0);
  run.SetPreference("Option3Logo0", 3);
  run.SetPreference("Option4Logo0", 2);
  run.SetPreference("Option8Logo0", 70);
  run.Start(WithVideo(Clip(run.Dirs.Root()), 1).Set("VidOption4", "9"));
  const saver::TSaverMedia& media = *run.Form().Media;
  EXPECT_EQ(media.VidOption3, 3);
  EXPECT_EQ(media.VidOption4, 2);
  EXPECT_EQ(run.Form().VideoTimer->Interval(), 70);
  EXPECT_EQ(media.VideoPath.Bounce.dx, 3);
  EXPECT_EQ(media.VideoPath.Bounce.dy, 2);
}

// With a size of 0 x 0 the centred place is the screen's middle, 20, 15, and the bounds are empty.
// The picture keeps the clip's own 16 x 12.
TEST(SaverVideo, AnEmptyWindowSizeShowsTheNaturalSizeInAPanelOfNoSize) {
  VideoRun run;
  run.Start(WithVideo(Clip(run.Dirs.Root(), 16, 12), 0, 0, 0));
  run.At(10);
  EXPECT_EQ(run.Bounds(), (platform::TRect{20, 15, 20, 15}));
  EXPECT_EQ(run.Panel().Picture().Width(), 16);
  EXPECT_EQ(run.Panel().Picture().Height(), 12);
}

// A case without a spoil function is the one whose clip is junk. Calling an empty std::function
// throws, so it is tested before the call.
TEST(SaverVideo, SetUpErrorsStopTheHandOverAndLeaveNoTemporaryFile) {
  const struct {
    const char* what;
    std::function<void(SaverPackage&)> spoil;
    std::string message;
  } cases[] = {
      {"missing option", [](SaverPackage& p) { p.Remove("VidOption5"); },
       "'' is not a valid integer value"},
      {"not a clip", nullptr, "not an AVI file"},
      {"huge window", [](SaverPackage& p) { p.Set("VidHSize", "100000"); }, "pixels a side"},
  };
  for (const auto& c : cases) {
    VideoRun run;
    SaverPackage package =
        WithVideo(c.spoil ? Clip(run.Dirs.Root()) : testhelpers::BytesOf("junk"), 1);
    if (c.spoil) c.spoil(package);
    run.Start(package);
    run.At(100);
    // This has to be an ASSERT, since the next line reads the first error and there may be none.
    ASSERT_EQ(run.Errors().size(), 1u) << c.what;
    EXPECT_THAT(run.Errors()[0], testing::HasSubstr(c.message)) << c.what;
    EXPECT_THAT(run.Trace().Of("frames-start"), IsEmpty()) << c.what;
    run.Close();
    EXPECT_TRUE(std::filesystem::is_empty(run.Dirs.SystemDir())) << c.what;
  }
}

}  // namespace
}  // namespace saver_tests
