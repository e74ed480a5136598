// The background slideshow: order and timing of the cycle, placement of a picture, the
// full-screen preference, and the pictures that do not decode or do not exist.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects/bgeffect/bgeffect.h"
#include "helpers/jpeg_writer.h"
#include "package/keys.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using testhelpers::SolidBitmap;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Wipes from the left over the whole 40-pixel width: 11 steps of 4 pixels, the last one at
// 10 x "BgImgSpeed" after the first.
TEST(SaverSlideshow, PicturesFollowInSlotOrderWithTheirOwnSpeedAndDisplayTimeAndWrapToTheFirst) {
  SaverRun run;
  SaverPackage package;
  const gfx::Pixel colours[] = {kGreen, kBlue, kYellow};
  const struct {
    const char* speed;
    const char* displayTime;
  } records[] = {{"30", "1000"}, {"10", "500"}, {"20", "700"}};
  for (int n = 0; n < 3; ++n) {
    package.Background(n, SolidBitmap(40, 30, colours[n]));
    package.Set(package::Key("BgTranstype", n), "1");
    package.Set(package::Key("BgImgSpeed", n), records[n].speed);
    package.Set(package::Key("BgImgTrnTime", n), records[n].displayTime);
  }
  run.Start(package);

  // Mid-wipe: the step at 1070 revealed columns 0 to 27 of picture 1.
  run.At(1075);
  EXPECT_TRUE(PixelNear(run.Screen(), 27, 15, kBlue));
  EXPECT_TRUE(PixelNear(run.Screen(), 28, 15, kGreen));

  run.At(4200);
  std::vector<std::string> transitions;
  for (const std::string& line : run.Trace().Lines)
    if (line.find(" bg-transition-") != std::string::npos) transitions.push_back(line);
  EXPECT_THAT(transitions, ElementsAre("0 bg-transition-start slot=0 type=1", "0 bg-transition-end slot=0",
                                       "1000 bg-transition-start slot=1 type=2", "1100 bg-transition-end slot=1",
                                       "1600 bg-transition-start slot=2 type=2", "1800 bg-transition-end slot=2",
                                       "2500 bg-transition-start slot=0 type=2", "2800 bg-transition-end slot=0",
                                       "3800 bg-transition-start slot=1 type=2", "3900 bg-transition-end slot=1"));
  EXPECT_TRUE(PixelNear(run.Screen(), 39, 29, kBlue));
}

// Between transitions nothing changes on the screen: the frame timer stops after the frame that
// showed the last step, and starts again with the next transition, on its old beat.
TEST(SaverSlideshow, TheFrameTimerRestsWhileAPictureIsHeld) {
  SaverRun run;
  run.Start(GreenThenBlueByWipes());
  run.At(500);
  EXPECT_FALSE(run.Form().FrameTimer->Enabled());
  const int shown = run.PresentCount();
  run.At(999);
  EXPECT_EQ(run.PresentCount(), shown);
  run.At(1000);
  EXPECT_TRUE(run.Form().FrameTimer->Enabled());
  // The step at 1070 revealed columns 0 to 27; the frame at 1075 shows it.
  run.At(1075);
  EXPECT_TRUE(PixelNear(run.Screen(), 27, 15, kBlue));
  EXPECT_TRUE(PixelNear(run.Screen(), 28, 15, kGreen));
  run.At(1500);
  EXPECT_FALSE(run.Form().FrameTimer->Enabled());
  EXPECT_TRUE(PixelNear(run.Screen(), 39, 29, kBlue));
}

// A wipe over the 40-pixel width takes 11 steps, 10 ms apart: 100 ms after it starts it ends.
TEST(SaverSlideshow, OnePictureRunsItsOwnTransitionAgainOntoItselfForEver) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kGreen));
  package.Set("BgTranstype0", "1").Set("BgImgSpeed0", "10").Set("BgImgTrnTime0", "100");
  run.Start(package);
  run.At(450);
  std::vector<std::string> transitions;
  for (const std::string& line : run.Trace().Lines)
    if (line.find(" bg-transition-") != std::string::npos) transitions.push_back(line);
  EXPECT_THAT(transitions, ElementsAre("0 bg-transition-start slot=0 type=1", "0 bg-transition-end slot=0",
                                       "100 bg-transition-start slot=0 type=2", "200 bg-transition-end slot=0",
                                       "300 bg-transition-start slot=0 type=2", "400 bg-transition-end slot=0"));
  EXPECT_TRUE(PixelNear(run.Screen(), 39, 29, kGreen));
}

// Neither timer ticks with an interval of 0: a speed of 0 holds the transition before its
// first step, a display time of 0 holds the picture once its transition has ended. A stored
// type beyond the 39 transitions is passed on as it is, and that transition never ends.
TEST(SaverSlideshow, ASpeedOrDisplayTimeOfZeroOrAnUnknownTransitionHoldsTheSlideshowForGood) {
  struct Case {
    const char* key;
    const char* value;
    std::vector<std::string> starts;
    gfx::Pixel shown;
  } cases[] = {
      {"BgImgSpeed1", "0", {"0 bg-transition-start slot=0 type=1", "1000 bg-transition-start slot=1 type=1"}, kGreen},
      {"BgImgTrnTime0", "0", {"0 bg-transition-start slot=0 type=1"}, kGreen},
      {"BgImgTrnTime1", "0", {"0 bg-transition-start slot=0 type=1", "1000 bg-transition-start slot=1 type=1"}, kBlue},
      {"BgTranstype1", "39", {"0 bg-transition-start slot=0 type=1", "1000 bg-transition-start slot=1 type=40"},
       kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SaverRun run;
    SaverPackage package;
    package.Background(0, SolidBitmap(40, 30, kGreen)).Background(1, SolidBitmap(40, 30, kBlue)).Set(c.key, c.value);
    run.Start(package);
    run.At(10000);
    EXPECT_THAT(run.Trace().Of("bg-transition-start"), ElementsAreArray(c.starts));
    EXPECT_TRUE(PixelNear(run.Screen(), 20, 15, c.shown));
  }
}

TEST(SaverSlideshow, APictureIsCentredPlusTwiceItsOffsetOverItsOwnColour) {
  struct Case {
    const char* posX;
    const char* posY;
    int left, top;  // where the 10 x 8 picture lands on the 40 x 30 screen
  } cases[] = {{"0", "0", 15, 11}, {"5", "-3", 25, 5}, {"-10", "0", -5, 11}, {"0", "$8", 15, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.posX << ", " << c.posY);
    SaverRun run;
    SaverPackage package;
    package.Background(0, SolidBitmap(10, 8, kRed)).Set("BgPosX0", c.posX).Set("BgPosY0", c.posY);
    // The colour shows around a picture composed as a whole screen. Each component keeps its
    // low 8 bits: 300 -> 44, -1 -> 255, 263 -> 7.
    package.Set("UseFullScreen0", "true").Set("BgColorR0", "300").Set("BgColorG0", "-1").Set("BgColorB0", "263");
    run.Start(package);
    run.At(0);
    const gfx::Pixel around = gfx::MakePixel(44, 255, 7);
    const gfx::TBitmap& screen = run.Screen();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= c.left && x < c.left + 10 && y >= c.top && y < c.top + 8;
        if (inside)
          ASSERT_TRUE(PixelNear(screen, x, y, kRed));
        else
          ASSERT_EQ(screen.GetPixel(x, y), around) << x << ", " << y;
      }
  }
}

TEST(SaverSlideshow, APictureLargerThanTheScreenIsCutOnAllSides) {
  // A red centre of 48 x 32 in a blue frame of 16 pixels: centred, only the red part shows.
  gfx::TBitmap picture = SolidBitmap(80, 64, kBlue);
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 64; ++x) picture.SetPixel(x, y, kRed);
  SaverRun run;
  run.Start(SaverPackage().Background(0, picture));
  run.At(0);
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 15}})
    EXPECT_TRUE(PixelNear(run.Screen(), x, y, kRed));
}

TEST(SaverSlideshow, BlockTransitionsStepByTheRecordsBlockSizeOthersByFour) {
  struct Case {
    const char* storedType;
    int stepX, stepY;
  } cases[] = {{"27", 4, 4}, {"28", 7, 5}, {"31", 7, 5}, {"32", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedType);
    SaverRun run;
    SaverPackage package;
    package.Background(0, SolidBitmap(10, 8, kRed)).Set("BgTranstype0", c.storedType);
    package.Set("BgBlockX0", "7").Set("BgBlockY0", "5");
    run.Start(package);
    EXPECT_EQ(run.Form().BgEffect->StepX(), c.stepX);
    EXPECT_EQ(run.Form().BgEffect->StepY(), c.stepY);
  }
}

// The start-up record's block transition (stored 28) leaves steps of 0 x 0 behind; under the
// full-screen preference the slideshow's wipe must still end.
TEST(SaverSlideshow, TheFullScreenPreferenceStretchesEveryPictureOverTheScreen) {
  SaverRun run;
  run.SetPreference("BgFullScreen", 1);
  SaverPackage package;
  package.StartUp(SolidBitmap(10, 8, kGreen), 500).Set("StartUpTransitionType", "28");
  package.Background(0, SolidBitmap(10, 8, kRed)).Set("BgTranstype0", "1");
  package.Set("BgPosX0", "5").Set("BgColorB0", "255");
  run.Start(package);
  run.At(1000);
  // The start-up picture came before the preference was read: centred.
  EXPECT_EQ(run.Screen().GetPixel(0, 0), gfx::kBlackPixel);
  EXPECT_TRUE(PixelNear(run.Screen(), 15, 11, kGreen));
  run.At(2000);
  EXPECT_THAT(run.Trace().Of("bg-transition-end"), ElementsAre("1750 bg-transition-end slot=0"));
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}}) EXPECT_TRUE(PixelNear(run.Screen(), x, y, kRed));
}

// Whether the preferences key exists is noted when the window is shown: a key written while the
// start-up picture stands is not read.
TEST(SaverSlideshow, APreferencesKeyWrittenAfterTheWindowWasShownIsNotRead) {
  SaverRun run;
  run.Start(SaverPackage().StartUp(SolidBitmap(10, 8, kGreen), 500).Background(0, SolidBitmap(10, 8, kRed)));
  run.At(100);
  run.SetPreference("BgFullScreen", 1);
  run.At(1600);
  EXPECT_TRUE(run.Errors().empty());
  EXPECT_FALSE(run.Form().BgFullScreen);
  EXPECT_EQ(run.Screen().GetPixel(0, 0), gfx::kBlackPixel);
  EXPECT_TRUE(PixelNear(run.Screen(), 20, 15, kRed));
}

TEST(SaverSlideshow, APreferencesKeyWithoutTheFullScreenValueStopsTheSlideshowWithTheRegistryError) {
  SaverRun run;
  run.SetPreference("AudioMute", 0);
  testing::internal::CaptureStderr();
  run.Start(SaverPackage().Background(0, SolidBitmap(40, 30, kRed)));
  run.At(100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test: Failed to get data for 'BgFullScreen'.\n");
  EXPECT_TRUE(run.Trace().Of("bg-transition-start").empty());
}

TEST(SaverSlideshow, APictureThatDoesNotDecodeKeepsItsPlaceInTheCycleAsAnEmptyPicture) {
  SaverRun run;
  SaverPackage package;
  package.Background(0, SolidBitmap(40, 30, kGreen)).Set("BgImgTrnTime0", "100");
  package.BackgroundBytes(1, testhelpers::BytesOf("not a picture")).Set("BgImgTrnTime1", "100");
  run.Start(package);
  run.At(450);
  EXPECT_TRUE(run.Errors().empty());
  EXPECT_THAT(run.Trace().Of("bg-transition-start"),
              ElementsAre("0 bg-transition-start slot=0 type=1", "100 bg-transition-start slot=1 type=1",
                          "200 bg-transition-start slot=0 type=1", "300 bg-transition-start slot=1 type=1",
                          "400 bg-transition-start slot=0 type=1"));
  EXPECT_TRUE(PixelNear(run.Screen(), 20, 15, kGreen));
}

// "BgEnabled" off, or on with nothing to show: no picture is read and the background is black.
TEST(SaverSlideshow, WithoutPicturesToShowTheBackgroundIsBlack) {
  struct Case {
    const char* enabled;
    const char* count;
  } cases[] = {{"false", "1"}, {"True", "1"}, {"true", "0"}, {"true", "-3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << " " << c.count);
    SaverRun run;
    SaverPackage package;
    package.StartUp(SolidBitmap(40, 30, kRed), 500).Set("BgEnabled", c.enabled).Set("BgImgCount", c.count);
    run.Start(package);
    run.At(1600);
    EXPECT_TRUE(run.Errors().empty());
    EXPECT_FALSE(run.Form().BgEnabled);
    EXPECT_THAT(run.Trace().Of("frames-start"), ElementsAre("1500 frames-start"));
    EXPECT_EQ(run.Screen().GetPixel(20, 15), gfx::kBlackPixel);
  }
}

}  // namespace
}  // namespace saver_tests
