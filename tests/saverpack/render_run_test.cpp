// A saver made by saverpack, run by the engine's --render: the start-up picture, then the
// slideshow with a logo bouncing over it, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "backends/sim/png.h"
#include "saverpack/programs.h"

namespace {

using testhelpers::WriteFileBytes;

using saverpack_tests::ProgramPath;
using saverpack_tests::RunCommand;

constexpr gfx::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// JPEG keeps solid colours within a few steps.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  return std::abs(gfx::Red(actual) - gfx::Red(expected)) < 8 && std::abs(gfx::Green(actual) - gfx::Green(expected)) < 8 &&
         std::abs(gfx::Blue(actual) - gfx::Blue(expected)) < 8;
}

// Settings for a single background, every key ending in the picture's number, 0. With one picture
// and 600000 as its time, no change of background falls into the frames the test takes, the last
// of them at 3500 ms.
std::string BackgroundSettings() {
  std::string text = "BgEnabled=true\nBgImgCount=1\nBgFileName0=bg.jpg\n";
  const char* const keys[][2] = {{"BgImgSpeed0", "25"}, {"BgImgTrnTime0", "600000"}, {"BgTranstype0", "0"},
                                 {"BgPosX0", "0"},      {"BgPosY0", "0"},            {"BgBlockX0", "4"},
                                 {"BgBlockY0", "4"},    {"BgColorR0", "0"},          {"BgColorG0", "0"},
                                 {"BgColorB0", "0"}};
  for (const auto& key : keys) text += std::string(key[0]) + "=" + key[1] + "\n";
  return text;
}

// One 16 x 16 picture, opaque, bouncing 2 pixels a tick each way every 25 ms.
std::string LogoSettings() {
  // A key ending in Logo0 alone belongs to the logo as a whole; one with a number before that,
  // such as LogoWidth0Logo0, belongs to picture 0 of logo 0. The single picture with its long
  // display time leaves movement as the one thing that changes.
  std::string text = "ImageScr=true\nNumberOfLogos=1\nNumberLogo0=1\nImageFile0Logo0=logo.jpg\n";
  const char* const keys[][2] = {
      {"BigWidthLogo0", "16"},  {"BigHeightLogo0", "16"},  {"Option1Logo0", "0"},   {"Option2Logo0", "0"},
      {"Option3Logo0", "2"},    {"Option4Logo0", "2"},     {"Option5Logo0", "0"},   {"Option6Logo0", "0"},
      {"Option7Logo0", "0"},    {"Option8Logo0", "25"},    {"EffectLogo0", "1"},    {"LogoMaskEnabled0", "false"},
      {"TransitionType0Logo0", "0"}, {"TransitionSpeed0Logo0", "25"}, {"DisplayTime0Logo0", "600000"},
      {"LogoWidth0Logo0", "16"}, {"LogoHeight0Logo0", "16"}};
  for (const auto& key : keys) text += std::string(key[0]) + "=" + key[1] + "\n";
  return text;
}

// The top-left corner of the logo's colour in the frame, or (-1, -1).
std::pair<int, int> Find(const gfx::TBitmap& frame, gfx::Pixel colour) {
  // Rows are searched from the top and each from the left, so the first match is the top-left
  // corner only because the logo is a solid upright square.
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (Near(frame.GetPixel(x, y), colour)) return {x, y};
  return {-1, -1};
}

TEST(SaverpackRender, StartUpPictureSlideshowAndMovingLogoFromAPackageSaverpackBuilt) {
  testhelpers::TempDirs dirs;
  WriteFileBytes(dirs.Path("engine"), testhelpers::BytesOf("engine image"));
  WriteFileBytes(dirs.Path("start.jpg"), testhelpers::EncodeJpeg(testhelpers::SolidBitmap(40, 30, kRed)));
  // The background has the size of the rendered screen, so it covers all of it and any point
  // beside the logo must be blue.
  WriteFileBytes(dirs.Path("bg.jpg"), testhelpers::EncodeJpeg(testhelpers::SolidBitmap(160, 120, kBlue)));
  WriteFileBytes(dirs.Path("logo.jpg"), testhelpers::EncodeJpeg(testhelpers::SolidBitmap(16, 16, kGreen)));
  const std::string settings =
      "StartUpFile=start.jpg\nStartUpTransitionSpeed=25\nStartUpDisplayTime=2000\nStartUpTransitionType=0\n"
      "AudioNo=0\nVideoScr=false\n" + BackgroundSettings() + LogoSettings();
  WriteFileBytes(dirs.Path("settings.txt"), testhelpers::BytesOf(settings));
  ASSERT_EQ(RunCommand(ProgramPath("saverpack") + " build --engine " + dirs.Path("engine") + " --settings " + dirs.Path("settings.txt") +
                " -o " + dirs.Path("Demo.scr") + " --force 2>/dev/null"),
            0);
  // The times lie on both sides of each change: 999 and 1000 around the start-up picture's
  // appearance, 2999 and 3100 around the hand-over at 1000 + 2000 = 3000 ms. The last two are 400
  // ms apart to show the logo moving.
  ASSERT_EQ(RunCommand(ProgramPath("saverengine") + " --render " + dirs.Path("frames") + " --package " + dirs.Path("Demo.scr") +
                " --size 160x120 --at 0,999,1000,2999,3100,3500 --trace " + dirs.Path("trace.json")),
            0);

  const auto frame = [&](int time) {
    char name[32];
    std::snprintf(name, sizeof name, "frames/frame-%07d.png", time);
    return platform::sim::ReadPng(dirs.Path(name));
  };
  // Composed at once, on screen from 1000 ms, centred on black; the slideshow after 2000 ms more.
  EXPECT_EQ(frame(0).GetPixel(80, 60), gfx::kBlackPixel);
  EXPECT_EQ(frame(999).GetPixel(80, 60), gfx::kBlackPixel);
  for (int time : {1000, 2999}) {
    const gfx::TBitmap shown = frame(time);
    // A 40 x 30 picture centred on 160 x 120 begins at (160 - 40) / 2 = 60 and (120 - 30) / 2 = 45
    // and ends at 99 and 74. These are its two opposite corners, and the two points below lie one
    // column outside them.
    EXPECT_TRUE(Near(shown.GetPixel(60, 45), kRed)) << time;
    EXPECT_TRUE(Near(shown.GetPixel(99, 74), kRed)) << time;
    EXPECT_EQ(shown.GetPixel(59, 45), gfx::kBlackPixel) << time;
    EXPECT_EQ(shown.GetPixel(100, 74), gfx::kBlackPixel) << time;
  }
  // After the hand-over: the background, and the logo moving over it.
  const gfx::TBitmap early = frame(3100), later = frame(3500);
  // At 2 pixels every 25 ms the logo covers 32 pixels each way in the 400 ms between the frames,
  // less where it bounces.
  const std::pair<int, int> from = Find(early, kGreen), to = Find(later, kGreen);
  EXPECT_NE(from.first, -1);
  EXPECT_NE(to.first, -1);
  EXPECT_NE(from, to);
  // Picks the screen edge the logo cannot reach. Starting left of 80, a 16 pixel logo ends at
  // column 94 at the latest, so 159 is free; otherwise column 0 is.
  const int backgroundX = from.first < 80 ? 159 : 0;
  EXPECT_TRUE(Near(early.GetPixel(backgroundX, 60), kBlue));

  const testhelpers::Bytes trace = testhelpers::ReadFileBytes(dirs.Path("trace.json"));
  const std::string text(trace.begin(), trace.end());
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 0, \"event\": \"startup-composed\"}"));
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 1000, \"event\": \"startup-shown\"}"));
  // The hand-over and the start of the frames carry the same time, so no gap may open between the
  // start-up picture and the slideshow.
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 3000, \"event\": \"handover\"}"));
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 3000, \"event\": \"frames-start\"}"));
}

}  // namespace
