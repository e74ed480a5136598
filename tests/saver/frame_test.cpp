// Frames: the background with the logos over it, masked or opaque, in table order, clipped at
// the screen's edges; the logo set-up's preferences, limits and transitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers/jpeg_writer.h"
#include "overlays/logo.h"
#include "package/keys.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using testhelpers::SolidBitmap;
using testing::ElementsAre;

// Logo 0: an opaque 20 x 16 box with a green 10 x 8 picture at (5, 4). Logo 1, drawn later: a
// masked 12 x 10 box with a red 6 x 4 picture at (3, 3). Both stay at the top-left corner.
SaverPackage TwoLogosOverBlue() {
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue));
  package.Logo(0, 20, 16, SolidBitmap(10, 8, kGreen), false).Logo(1, 12, 10, SolidBitmap(6, 4, kRed), true);
  return package;
}

TEST(SaverFrames, LogosAreDrawnInTableOrderOpaqueOrThroughTheirMasks) {
  SaverRun run;
  run.Start(TwoLogosOverBlue());
  run.At(100);
  const struct {
    int x, y;
    gfx::Pixel expected;
    const char* why;
  } probes[] = {
      {1, 1, gfx::kBlackPixel, "logo 0's box is opaque; logo 1's mask keeps it"},
      {4, 4, kRed, "logo 1's picture"},
      {8, 5, kRed, "logo 1 covers logo 0"},
      {11, 9, kGreen, "logo 0 shows around logo 1's picture"},
      {14, 11, kGreen, "logo 0's picture"},
      {18, 14, gfx::kBlackPixel, "logo 0's box"},
      {25, 20, kBlue, "the background"},
  };
  for (const auto& p : probes) EXPECT_TRUE(PixelNear(run.Screen(), p.x, p.y, p.expected)) << p.why;
}

TEST(SaverFrames, WithoutImageScrTheFrameIsTheBackgroundAlone) {
  SaverRun run;
  run.Start(TwoLogosOverBlue().Set("ImageScr", "True"));
  run.At(100);
  for (auto [x, y] : {std::pair{1, 1}, {4, 4}, {14, 11}}) EXPECT_TRUE(PixelNear(run.Screen(), x, y, kBlue));
}

TEST(SaverFrames, ALogoLargerThanTheScreenIsClippedAtItsEdges) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue)).Logo(0, 60, 50, SolidBitmap(40, 30, kGreen), false);
  run.Start(package);
  run.At(100);
  EXPECT_EQ(run.Screen().GetPixel(9, 9), gfx::kBlackPixel);
  EXPECT_TRUE(PixelNear(run.Screen(), 10, 10, kGreen));
  EXPECT_TRUE(PixelNear(run.Screen(), 39, 29, kGreen));
}

TEST(SaverFrames, WithoutTheSlideshowLogosMoveOverBlackAfterTheStartUpPicture) {
  SaverRun run;
  SaverPackage package;
  package.StartUp(SolidBitmap(40, 30, kRed), 500).Logo(0, 20, 16, SolidBitmap(10, 8, kGreen), true);
  run.Start(package);
  run.At(1400);
  EXPECT_TRUE(PixelNear(run.Screen(), 30, 25, kRed));
  run.At(1600);
  EXPECT_EQ(run.Screen().GetPixel(30, 25), gfx::kBlackPixel);
  EXPECT_EQ(run.Screen().GetPixel(1, 1), gfx::kBlackPixel);
  EXPECT_TRUE(PixelNear(run.Screen(), 10, 8, kGreen));
}

TEST(SaverFrames, ThePreferencesReplaceTheLogosSpeedsAndSteps) {
  SaverRun run;
  run.SetPreference("BgFullScreen", 0);
  run.SetPreference("Option3Logo0", 3);
  run.SetPreference("Option4Logo0", 2);
  run.SetPreference("Option8Logo0", 40);
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue)).Logo(0, 4, 4, SolidBitmap(4, 4, kGreen), false);
  package.Set("Option3Logo0", "7").Set("Option4Logo0", "7").Set("EffectLogo0", "1");
  run.Start(package);
  const overlays::TLogo& logo = *run.Form().Logos[0];
  EXPECT_EQ(logo.Option3Logo, 3);
  EXPECT_EQ(logo.Option4Logo, 2);
  EXPECT_EQ(logo.Option8Logo, 40);
  // A bounce from the top-left corner, 3 and 2 pixels a step: the start takes the first step,
  // the ticks at 40 and 80 ms two more.
  run.At(80);
  EXPECT_EQ(logo.X, 9);
  EXPECT_EQ(logo.Y, 6);
}

TEST(SaverFrames, LogoSetUpErrorsStopTheHandOverBeforeTheFrames) {
  struct Case {
    const char* what;
    std::function<void(SaverPackage&)> spoil;
    bool preferences;
    std::string message;
  } cases[] = {
      {"no box width", [](SaverPackage& p) { p.Remove("BigWidthLogo0"); }, false, "'' is not a valid integer value"},
      {"no picture offset", [](SaverPackage& p) { p.Set("NumberLogo0", "2"); }, false,
       "'' is not a valid integer value"},
      {"too many pictures", [](SaverPackage& p) { p.Set("NumberLogo0", "12"); }, false,
       "'12' is out of range for NumberLogo0 (at most 11)"},
      {"huge box", [](SaverPackage& p) { p.Set("BigWidthLogo0", "100000").Set("BigHeightLogo0", "100000"); }, false,
       "'100000 x 100000' is out of range for BigWidthLogo0 x BigHeightLogo0 (at most 16777216 pixels)"},
      {"mask does not decode",
       [](SaverPackage& p) {
         p.Set("LogoMaskEnabled0", "true").Set("MaskEnabled0Logo0", "true");
         p.Item("Mask0Logo0", "SizeMask0Logo0", testhelpers::BytesOf("not a picture"));
       },
       false, "Not a JPEG file: starts with 0x6e 0x6f"},
      {"preference missing", [](SaverPackage&) {}, true, "Failed to get data for 'Option3Logo0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaverRun run;
    if (c.preferences) run.SetPreference("BgFullScreen", 0);
    SaverPackage package;
    package.Background(0, SolidBitmap(40, 30, kBlue)).Logo(0, 20, 16, SolidBitmap(10, 8, kGreen), false);
    c.spoil(package);
    testing::internal::CaptureStderr();
    run.Start(package);
    run.At(100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test: " + c.message + ".\n");
    EXPECT_TRUE(run.Trace().Of("frames-start").empty());
  }
}

// The logo bitmaps have one memory budget on every screen, and only logos that run count: two
// large boxes run on a small screen, beside a logo without pictures whose box is past any limit.
TEST(SaverFrames, LogoLimitsCountTheBitmapsOfRunningLogosOnly) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue));
  package.Logo(0, 900, 700, SolidBitmap(10, 8, kGreen), false).Logo(1, 700, 650, SolidBitmap(10, 8, kRed), true);
  package.LogoWithoutPictures(2, 5000, 4000);
  testing::internal::CaptureStderr();
  run.Start(package);
  run.At(100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(run.Trace().Of("frames-start").empty());
}

// The dialog stores the logo entries it counts, each under its logo number: one for each logo
// with pictures among the first ten, or only the video's (as logo 0) when there is a video. A
// key holding just those starts every logo, and a logo beyond them keeps its content speed; with
// a video the video's entry is not taken for logo 0, which keeps its content speed too; a
// counted logo whose values are missing (the content gained a logo) is still an error.
TEST(SaverFrames, LogosReadThePreferencesTheDialogStores) {
  struct Case {
    const char* what;
    std::vector<int> logosWithPictures;
    int numberOfLogos;
    bool video;
    std::string error;
  } cases[] = {
      {"eleven logos, the first and the last with pictures", {0, 10}, 11, false, ""},
      {"logos and a video", {0, 1}, 2, true, ""},
      {"a logo without pictures first", {1}, 2, false, ""},
      {"the content gained a logo", {0, 1}, 2, false, "Failed to get data for 'Option3Logo1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaverRun run;
    run.SetPreference("BgFullScreen", 0);
    for (int option : {3, 4, 8}) run.SetPreference(package::Key("Option", option, "Logo", 0), option == 8 ? 40 : 1);
    SaverPackage package;
    package.Background(0, SolidBitmap(40, 30, kBlue));
    for (int i = 0; i < c.numberOfLogos; ++i) package.LogoWithoutPictures(i, 10, 8);
    for (int i : c.logosWithPictures) package.Logo(i, 10, 8, SolidBitmap(10, 8, kGreen), false);
    package.Set("NumberOfLogos", std::to_string(c.numberOfLogos));
    if (c.video) {
      package.Set("VideoScr", "true");
      for (int option = 1; option <= 8; ++option) package.Set(package::Key("VidOption", option), "1");
    }
    testing::internal::CaptureStderr();
    run.Start(package);
    run.At(100);
    testing::internal::GetCapturedStderr();
    if (!c.error.empty()) {
      EXPECT_THAT(run.Errors(), testing::ElementsAre(c.error));
      continue;
    }
    for (const std::string& error : run.Errors()) EXPECT_THAT(error, testing::Not(testing::HasSubstr("Failed to get data")));
    for (int i : c.logosWithPictures)
      EXPECT_EQ(run.Form().Logos[i]->Option8Logo, i == 0 && !c.video ? 40 : 25) << "logo " << i;
  }
}

// Picture 0 comes in by a cut when the logo starts. After its display time picture 1 wipes in
// over the 10-pixel box in 2-pixel steps, one every 10 ms from 210 ms: the sixth step ends it.
TEST(SaverFrames, TheLogosPictureCycleIsTraced) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kBlue)).Logo(0, 10, 8, SolidBitmap(10, 8, kGreen), false);
  package.LogoPicture(0, 1, SolidBitmap(10, 8, kRed));
  package.Set("DisplayTime0Logo0", "200").Set("TransitionType1Logo0", "1").Set("TransitionSpeed1Logo0", "10");
  run.Start(package);
  run.At(300);
  std::vector<std::string> cycle;
  for (const std::string& line : run.Trace().Lines)
    if (line.find(" logo-transition-") != std::string::npos) cycle.push_back(line);
  EXPECT_THAT(cycle, ElementsAre("0 logo-transition-start logo=0 picture=0 type=1", "0 logo-transition-end logo=0 picture=0",
                                 "200 logo-transition-start logo=0 picture=1 type=2",
                                 "260 logo-transition-end logo=0 picture=1"));
  EXPECT_TRUE(PixelNear(run.Screen(), 5, 4, kRed));
}

}  // namespace
}  // namespace saver_tests
