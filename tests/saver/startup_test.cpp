// The start-up sequence: the picture composed at once, shown from 1000 ms, the hand-over after
// its display time; the saver without a start-up picture; what a missing key stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gfx/damage.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "platform/files.h"
#include "backends/sim/sim_media.h"
#include "backends/sim/sim_window.h"
#include "saver_fixture.h"
#include "support/JpgImg/jpgimg.h"

namespace saver_tests {
namespace {

using testhelpers::SolidBitmap;
using testing::ElementsAre;

// A host window that changes size goes on showing the saver, scaled to its new size: the
// start-up picture at once, and the frames after the hand-over.
TEST(SaverStartup, AHostWindowThatChangesSizeShowsThePictureScaled) {
  SaverRun run;
  run.Start(SaverPackage().StartUp(SolidBitmap(10, 8, kRed), 2000).Background(0, SolidBitmap(40, 30, kBlue)));
  // The cast is to a reference, so a window of another kind throws and fails the test here instead
  // of giving a null pointer.
  auto& window = dynamic_cast<platform::sim::SimWindow&>(run.Form().Window());
  // 1500 lies between the showing at 1000 and the hand-over at 1000 + 2000 = 3000, so the resize
  // has to redraw the start-up picture without any help from the slideshow.
  run.At(1500);
  window.ResizeHost(80, 60);
  // The 10 x 8 picture at (15, 11) of 40 x 30 is now 20 x 16 at (30, 22).
  EXPECT_TRUE(PixelNear(run.Screen(), 31, 23, kRed));
  // The scaled picture covers columns 30 to 49 and rows 22 to 37. The red samples lie one pixel
  // inside its corners and the black ones just outside, which pins position and size together.
  EXPECT_TRUE(PixelNear(run.Screen(), 48, 36, kRed));
  EXPECT_EQ(run.Screen().GetPixel(29, 22), gfx::kBlackPixel);
  EXPECT_EQ(run.Screen().GetPixel(50, 37), gfx::kBlackPixel);
  run.At(3100);
  for (auto [x, y] : {std::pair{1, 1}, {40, 30}, {78, 58}}) EXPECT_TRUE(PixelNear(run.Screen(), x, y, kBlue));
}

TEST(SaverStartup, PictureComposedAtOnceShownFromOneSecondHandedOverAfterItsDisplayTime) {
  // The timer keeps the low 16 bits of the display time: 70000 - 65536 = 4464, so the hand-over
  // comes at 1000 + 4464 = 5464. 65536 becomes 0, which like a plain 0 never fires.
  struct Case {
    int displayTime;
    platform::Millis handover;  // 0: never
  } cases[] = {{2000, 3000}, {70000, 5464}, {0, 0}, {65536, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayTime);
    SaverRun run;
    run.Start(SaverPackage().StartUp(SolidBitmap(10, 8, kRed), c.displayTime).Background(0, SolidBitmap(40, 30, kBlue)));
    run.At(999);
    // Composed, not yet on the screen; nothing repaints the window in the meantime.
    EXPECT_EQ(run.Screen().GetPixel(20, 15), gfx::kBlackPixel);
    run.At(1000);
    EXPECT_TRUE(PixelNear(run.Screen(), 15, 11, kRed));
    // The red samples are the first and last pixels of the 10 x 8 picture centred on 40 x 30: 15 +
    // 10 - 1 = 24 and 11 + 8 - 1 = 18. The black samples are in the columns next to them.
    EXPECT_TRUE(PixelNear(run.Screen(), 24, 18, kRed));
    EXPECT_EQ(run.Screen().GetPixel(14, 11), gfx::kBlackPixel);
    EXPECT_EQ(run.Screen().GetPixel(25, 18), gfx::kBlackPixel);
    // Taken once the picture is up, so that the cases without a hand-over can tell that nothing is
    // shown again in the 199 seconds that follow.
    const int presents = run.PresentCount();

    // Far enough that even an uncut 70000 ms would have run out, so an empty hand-over list means
    // never and not merely later.
    run.At(200000);
    const auto handover = run.Trace().Of("handover");
    if (c.handover == 0) {
      EXPECT_TRUE(handover.empty());
      EXPECT_EQ(run.PresentCount(), presents);
      EXPECT_TRUE(PixelNear(run.Screen(), 20, 15, kRed));
      continue;
    }
    const std::string t = std::to_string(c.handover);
    // A superset, because the slideshow keeps adding lines up to 200000. The order is not checked
    // here, only that the transition and the frames start in the same millisecond as the
    // hand-over.
    EXPECT_THAT(run.Trace().Lines, testing::IsSupersetOf(std::vector<std::string>{"0 startup-composed", "1000 startup-shown", t + " handover",
                                                          t + " bg-transition-start slot=0 type=1", t + " frames-start"}));
    EXPECT_TRUE(PixelNear(run.Screen(), 0, 0, kBlue));
  }
}

TEST(SaverStartup, WithoutAStartUpPictureTheFirstBackgroundIsShownAtOnce) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kGreen)).Background(1, SolidBitmap(40, 30, kBlue));
  // Picture 0's own transition is a wipe; the first showing is a cut all the same.
  package.Set("BgTranstype0", "1");
  run.Start(package);
  run.At(0);
  EXPECT_TRUE(PixelNear(run.Screen(), 0, 0, kGreen));
  EXPECT_TRUE(PixelNear(run.Screen(), 39, 29, kGreen));
  // A picture's own wipe, stored as 1, is traced as type=2; type=1 here is the cut, which starts
  // and ends in the same millisecond. The list is complete and in order, so any further line at
  // time 0 fails the test.
  EXPECT_THAT(run.Trace().Lines, ElementsAre("0 handover", "0 bg-transition-start slot=0 type=1",
                                             "0 bg-transition-end slot=0", "0 frames-start"));
  EXPECT_TRUE(run.Errors().empty());
}

TEST(SaverStartup, TheHandOverStartsSlideshowMusicLogosAndVideoInTurnAndTheFramesLast) {
  SaverRun run;
  platform::sim::SimMediaDevices devices;
  // The simulated devices have to be in place before Start, since music and video begin during the
  // hand-over at time 0.
  platform::MediaDevicesScope scope{devices};
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue)).Logo(0, 4, 4, SolidBitmap(4, 4, kGreen), false);
  package.Set("AudioEnabled", "true").Set("AudioNo", "1").Set("AudioFile0", "tune.mid");
  package.Set("TimeBetweenTracks0", "1")
      .Item("AudioPointer0", "AudioCount0", testhelpers::MidiFile({.division = 480, .tempos = {}, .lengthTicks = 960}));
  const std::string clip = run.Dirs.Path("clip.avi");
  testhelpers::WriteAvi(clip, {.width = 8, .height = 6, .framesPerSecond = 10, .colors = {kRed}, .frames = 2,
                               .withSound = false});
  package.Set("VideoScr", "true").Item("VideoPointer", "VideoCount", testhelpers::ReadFileBytes(clip));
  for (const char* key : {"VidEffect", "VidOption1", "VidOption2", "VidOption3", "VidOption4", "VidOption5",
                          "VidOption6", "VidOption7", "VidPosX", "VidPosY"})
    package.Set(key, "0");
  package.Set("VidOption8", "40").Set("VidHSize", "8").Set("VidVSize", "6");
  run.Start(package);
  run.At(0);
  std::vector<std::string> starts;
  // Keeps only lines at time 0 that begin with one of the six events, in trace order. Other lines,
  // such as the end of the transition, drop out, so the check is about the order of the starts
  // alone.
  for (const std::string& line : run.Trace().Lines)
    for (const char* event : {"handover", "bg-transition-start", "track-start", "logo-transition-start", "video-start",
                              "frames-start"})
      if (line.starts_with(std::string("0 ") + event)) starts.push_back(event);
  EXPECT_THAT(starts, ElementsAre("handover", "bg-transition-start", "track-start", "logo-transition-start",
                                  "video-start", "frames-start"));
  EXPECT_TRUE(run.Errors().empty());
  // Locals are destroyed in reverse order, the devices before run. Closing here frees the window
  // while the devices still exist.
  run.Close();
}

// Every frame is shown whole with damage tracking off; with it on, a resting background shows
// nothing after the first frame.
TEST(SaverStartup, FramesFollowEvery25MillisecondsAndARestingScreenShowsNothing) {
  for (const bool tracking : {false, true}) {
    SCOPED_TRACE(tracking ? "damage tracking" : "whole frames");
    gfx::SetDamageTracking(tracking);
    SaverRun run;
    run.Start(SaverPackage().Background(0, SolidBitmap(40, 30, kGreen)));
    run.At(0);
    // The baseline is taken after time 0, so the showings of the hand-over itself do not count.
    // From there 1000 / 25 = 40 frames follow, each shown whole or, with tracking on, none.
    const int first = run.PresentCount();
    run.At(1000);
    EXPECT_EQ(run.PresentCount() - first, tracking ? 0 : 40);
    run.Close();
  }
  // The flag is shared by the whole process. The checks above are EXPECTs, which do not leave the
  // function, so this line is reached even when they fail and later tests start with tracking on.
  gfx::SetDamageTracking(true);
}

// Each case names a key removed or spoiled, and the message the standard handler shows.
TEST(SaverStartup, ConversionErrorsOfMissingOrMalformedKeysAreShownAndTheSaverGoesOn) {
  struct Case {
    const char* what;
    // Runs on a package with one green background and no start-up picture. A conversion error
    // quotes the offending text, so a missing key reads as ''. The two table limits are tried at
    // the first value beyond them, 101 and 12.
    std::function<void(SaverPackage&)> spoil;
    std::string message;
    gfx::Pixel window;  // what the window shows afterwards
  } cases[] = {
      {"no AudioNo", [](SaverPackage& p) { p.Remove("AudioNo"); }, "'' is not a valid integer value", gfx::kBlackPixel},
      {"start-up picture expected", [](SaverPackage& p) { p.Remove("StartUpImage"); },
       "'' is not a valid integer value", gfx::kBlackPixel},
      {"only the exact text switches it off", [](SaverPackage& p) { p.Set("StartUpImage", "False"); },
       "'' is not a valid integer value", gfx::kBlackPixel},
      {"no BgImgCount", [](SaverPackage& p) { p.Remove("BgImgCount"); }, "'' is not a valid integer value",
       gfx::kBlackPixel},
      {"slideshow off, still counted", [](SaverPackage& p) { p.Set("BgEnabled", "false").Remove("BgImgCount"); },
       "'' is not a valid integer value", gfx::kBlackPixel},
      {"malformed offset", [](SaverPackage& p) { p.Set("BgPosX0", "12a"); }, "'12a' is not a valid integer value",
       gfx::kBlackPixel},
      {"no speed", [](SaverPackage& p) { p.Remove("BgImgSpeed0"); }, "'' is not a valid integer value",
       gfx::kBlackPixel},
      {"too many backgrounds", [](SaverPackage& p) { p.Set("BgImgCount", "101"); },
       "'101' is out of range for BgImgCount (at most 100)", gfx::kBlackPixel},
      {"logos without a count", [](SaverPackage& p) { p.Set("ImageScr", "true").Remove("NumberOfLogos"); },
       "'' is not a valid integer value", gfx::kBlackPixel},
      {"too many logos", [](SaverPackage& p) { p.Set("ImageScr", "true").Set("NumberOfLogos", "12"); },
       "'12' is out of range for NumberOfLogos (at most 11)", gfx::kBlackPixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaverRun run;
    SaverPackage package;
    package.Background(0, SolidBitmap(40, 30, kGreen));
    // Must come after the background is added, since several cases remove or overwrite keys of
    // slot 0.
    c.spoil(package);
    testing::internal::CaptureStderr();
    run.Start(package);
    run.At(500);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test: " + c.message + ".\n");
    EXPECT_THAT(run.Errors(), ElementsAre(c.message));
    EXPECT_THAT(run.Trace().Of("error"), ElementsAre("0 error message=" + c.message));
    // No frames: the error stopped the hand-over before the frame timer.
    EXPECT_TRUE(run.Trace().Of("frames-start").empty());
    EXPECT_EQ(run.Screen().GetPixel(20, 15), c.window);
  }
}

TEST(SaverStartup, AnErrorInTheHandOverFromTheStartUpTickIsShownAndThePictureStays) {
  SaverRun run;
  SaverPackage package;
  package.StartUp(SolidBitmap(40, 30, kRed), 500).Background(0, SolidBitmap(40, 30, kBlue)).Remove("BgImgTrnTime0");
  testing::internal::CaptureStderr();
  run.Start(package);
  // The hand-over is due at 1000 + 500 = 1500. Running on to 5000 shows that it is not tried
  // again: the single error is the one at 1500.
  run.At(5000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test: '' is not a valid integer value.\n");
  EXPECT_THAT(run.Trace().Of("error"), ElementsAre("1500 error message='' is not a valid integer value"));
  EXPECT_TRUE(run.Trace().Of("frames-start").empty());
  EXPECT_TRUE(PixelNear(run.Screen(), 20, 15, kRed));
}

TEST(SaverStartup, APackageThatCannotBeOpenedLeavesTheWindowInItsDesignedColour) {
  SaverRun run;
  testhelpers::PackageWriter writer;
  // The index lacks the DataPointer key, so the read gets an empty text where it needs a number.
  // SaverRun's Start writes its own package, hence the form made by hand below.
  writer.RawIndex("NoDataPointer=1");
  const std::string path = writer.WriteTo(run.Dirs.Path("Broken.scr"));
  platform::SetModuleFileName(path);
  testing::internal::CaptureStderr();
  auto form = std::make_unique<saver::TSaverForm>(nullptr);
  form->Show();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saverengine: '' is not a valid integer value.\n");
  EXPECT_EQ(dynamic_cast<platform::sim::SimWindow&>(form->Window()).Frame().GetPixel(0, 0), 0x008000u);
  form->Destroy();
}

TEST(SaverStartup, DecoderOptionsFollowTheDisplayAndQualityOnlyOnAPaletteDisplay) {
  // Quality counts only with a palette and only as the exact text "true"; the first and third
  // cases each miss one of the two and get the fast settings.
  struct Case {
    int colors;
    const char* quality;
    support::TNumOfColors numOfColors;
    support::TDCTMethod dct;
    bool fast;
  } cases[] = {{-1, "true", support::TNumOfColors::TrueColor, support::TDCTMethod::FastInteg, true},
               {256, "true", support::TNumOfColors::_256, support::TDCTMethod::Integ, false},
               {256, "TRUE", support::TNumOfColors::_256, support::TDCTMethod::FastInteg, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colors << " " << c.quality);
    SaverRun run;
    run.SetDisplayColors(c.colors);
    run.Start(SaverPackage().Set("Quality", c.quality));
    const support::TJPEGImage& decoder = *run.Form().JPEGImage;
    EXPECT_EQ(decoder.NumOfColors(), c.numOfColors);
    EXPECT_EQ(decoder.DCTMethod(), c.dct);
    EXPECT_EQ(decoder.FastProcessing(), c.fast);
    EXPECT_EQ(decoder.Dither(), c.fast ? support::TDither::None : support::TDither::FS);
    EXPECT_EQ(decoder.NoSmooth(), c.fast);
    EXPECT_TRUE(decoder.OnePass());
  }
}

TEST(SaverStartup, ClosingTheWindowDeletesThePackageCopy) {
  SaverRun run;
  run.Start(SaverPackage().Background(0, SolidBitmap(40, 30, kGreen)));
  run.At(100);
  const std::string copy = run.Dirs.SystemDir() + "/temp.scr";
  // Checked first, so that its absence after Close means a deletion and not a copy that was never
  // made.
  EXPECT_TRUE(platform::FileExists(copy));
  run.Close();
  EXPECT_FALSE(platform::FileExists(copy));
}

}  // namespace
}  // namespace saver_tests
