// A saver made by saverpack, run by the engine's --render: the start-up picture, then the
// slideshow, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/sim/png.h"
#include "saverpack/programs.h"

namespace {

using testhelpers::WriteFileBytes;

using saverpack_tests::ProgramPath;
using saverpack_tests::RunCommand;

constexpr gfx::Pixel kRed = 0xFF0000, kBlue = 0x0000FF;

// JPEG keeps solid colours within a few steps.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  return std::abs(gfx::Red(actual) - gfx::Red(expected)) < 8 && std::abs(gfx::Green(actual) - gfx::Green(expected)) < 8 &&
         std::abs(gfx::Blue(actual) - gfx::Blue(expected)) < 8;
}

std::string BackgroundSettings() {
  std::string text = "BgEnabled=true\nBgImgCount=1\nBgFileName0=bg.jpg\n";
  const char* const keys[][2] = {{"BgImgSpeed0", "25"}, {"BgImgTrnTime0", "600000"}, {"BgTranstype0", "0"},
                                 {"BgPosX0", "0"},      {"BgPosY0", "0"},            {"BgBlockX0", "4"},
                                 {"BgBlockY0", "4"},    {"BgColorR0", "0"},          {"BgColorG0", "0"},
                                 {"BgColorB0", "0"}};
  for (const auto& key : keys) text += std::string(key[0]) + "=" + key[1] + "\n";
  return text;
}

TEST(SaverpackRender, StartUpPictureThenSlideshowFromAPackageSaverpackBuilt) {
  testhelpers::TempDirs dirs;
  WriteFileBytes(dirs.Path("engine"), testhelpers::BytesOf("engine image"));
  WriteFileBytes(dirs.Path("start.jpg"), testhelpers::EncodeJpeg(testhelpers::SolidBitmap(40, 30, kRed)));
  WriteFileBytes(dirs.Path("bg.jpg"), testhelpers::EncodeJpeg(testhelpers::SolidBitmap(160, 120, kBlue)));
  const std::string settings =
      "StartUpFile=start.jpg\nStartUpTransitionSpeed=25\nStartUpDisplayTime=2000\nStartUpTransitionType=0\n"
      "AudioNo=0\nImageScr=false\nVideoScr=false\n" + BackgroundSettings();
  WriteFileBytes(dirs.Path("settings.txt"), testhelpers::BytesOf(settings));
  ASSERT_EQ(RunCommand(ProgramPath("saverpack") + " build --engine " + dirs.Path("engine") + " --settings " + dirs.Path("settings.txt") +
                " -o " + dirs.Path("Demo.scr") + " 2>/dev/null"),
            0);
  ASSERT_EQ(RunCommand(ProgramPath("saverengine") + " --render " + dirs.Path("frames") + " --package " + dirs.Path("Demo.scr") +
                " --size 160x120 --at 0,999,1000,2999,3100 --trace " + dirs.Path("trace.json")),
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
    EXPECT_TRUE(Near(shown.GetPixel(60, 45), kRed)) << time;
    EXPECT_TRUE(Near(shown.GetPixel(99, 74), kRed)) << time;
    EXPECT_EQ(shown.GetPixel(59, 45), gfx::kBlackPixel) << time;
    EXPECT_EQ(shown.GetPixel(100, 74), gfx::kBlackPixel) << time;
  }
  EXPECT_TRUE(Near(frame(3100).GetPixel(0, 0), kBlue));

  const testhelpers::Bytes trace = testhelpers::ReadFileBytes(dirs.Path("trace.json"));
  const std::string text(trace.begin(), trace.end());
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 0, \"event\": \"startup-composed\"}"));
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 1000, \"event\": \"startup-shown\"}"));
  EXPECT_THAT(text, testing::HasSubstr("{\"t\": 3000, \"event\": \"handover\"}"));
}

}  // namespace
