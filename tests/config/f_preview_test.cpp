#include "config/f_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backends/sim/sim_application.h"
#include "backends/sim/sim_window.h"
#include "config/f_config.h"
#include "framework/scrcontrol.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

using platform::sim::SimWindow;

constexpr gfx::Pixel kLightGrey = gfx::PixelFromColor(0xC0C0C0);
constexpr gfx::Pixel kDarkGrey = gfx::PixelFromColor(0x808080);
constexpr gfx::Pixel kGreen = gfx::PixelFromColor(0x00FF00);

// What a preview area of the bitmap's size shows with the 32 x 32 icon's top-left at
// (left, top): the icon's opaque pixels, the background everywhere else.
gfx::TBitmap ExpectedPreview(int width, int height, int left, int top, gfx::TColor background) {
  const config::TIconImage& icon = config::MonitorIcon().Large;
  gfx::TBitmap expected(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      expected.SetPixel(x, y, gfx::PixelFromColor(icon.ColorAt(x - left, y - top).value_or(background)));
  return expected;
}

// The first pixel where two pictures differ, or "" when they are the same.
std::string FirstDifference(const gfx::TBitmap& actual, const gfx::TBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) return "size";
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.GetPixel(x, y) != expected.GetPixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

const gfx::TBitmap& ShowIn(config::TPreviewForm& form, int width, int height) {
  form.SetWindow(std::make_unique<SimWindow>(width, height));
  form.Show();
  return dynamic_cast<SimWindow&>(form.Window()).Frame();
}

TEST(PreviewForm, IsThePreviewModesFormWithTheDesignedSettings) {
  platform::sim::SimApplication app;
  config::TPreviewForm form(nullptr);
  EXPECT_EQ(form.Purpose, framework::TScrMode::smSPreview);
  EXPECT_EQ(form.ScrSettings->MouseThresholdIndex, 1);
  EXPECT_EQ(form.ScrSettings->PasswordDelay, 100);
  EXPECT_TRUE(form.ScrSettings->DisableActiveConfig);
}

TEST(PreviewForm, ShowsTheIconCentredAtItsNaturalSizeOnTheDesktopColour) {
  struct Case {
    int width, height;
    int left, top;  // where the icon's top-left lands, halves truncated toward zero
  };
  const Case cases[] = {
      {152, 112, 60, 40},  // the control panel's usual area
      {32, 32, 0, 0},
      {33, 35, 0, 1},
      {31, 31, 0, 0},      // -1 / 2 truncates to 0: the last column and row are cut
      {20, 12, -6, -10},   // smaller: the middle of the icon, clipped on every side
      {1, 1, -15, -15},
      {200, 16, 84, -8},
  };
  for (const Case& c : cases) {
    platform::sim::SimApplication app;
    config::TPreviewForm form(nullptr);
    const gfx::TBitmap& frame = ShowIn(form, c.width, c.height);
    EXPECT_EQ(FirstDifference(frame, ExpectedPreview(c.width, c.height, c.left, c.top, 0x808000)), "")
        << c.width << " x " << c.height;
  }
}

// The host window changes size while the preview runs: each new size gets the whole area in the
// desktop colour and the icon in its new middle, larger or smaller than before; an area lost
// later is painted again.
TEST(PreviewForm, FollowsTheHostWindowsSizeWithTheIconCentredAgain) {
  platform::sim::SimApplication app;
  config::TPreviewForm form(nullptr);
  form.SetColor(0x0000FF);
  ShowIn(form, 152, 112);
  auto& window = dynamic_cast<SimWindow&>(form.Window());
  struct Case {
    int width, height;
    int left, top;
  };
  const Case cases[] = {
      {300, 200, 134, 84},  // larger: the old picture must not stay at the top-left
      {33, 35, 0, 1},
      {20, 12, -6, -10},    // smaller than the icon: its middle
      {0, 0, -15, -15},     // a window is never less than 1 x 1
      {152, 112, 60, 40},
  };
  for (const Case& c : cases) {
    window.ResizeHost(c.width, c.height);
    const int width = std::max(c.width, 1), height = std::max(c.height, 1);
    EXPECT_EQ(form.ClientWidth(), width) << c.width << " x " << c.height;
    EXPECT_EQ(form.ClientHeight(), height) << c.width << " x " << c.height;
    EXPECT_EQ(FirstDifference(window.Frame(), ExpectedPreview(width, height, c.left, c.top, 0x0000FF)), "")
        << c.width << " x " << c.height;
  }
  // An area the window lost, over the icon's middle, is painted again.
  window.Expose({70, 50, 90, 60});
  EXPECT_EQ(FirstDifference(window.Frame(), ExpectedPreview(152, 112, 60, 40, 0x0000FF)), "");
  EXPECT_TRUE(app.ShownErrors().empty());
}

TEST(PreviewForm, IconIsAMonitorWithTransparentPixelsBesideTheStand) {
  platform::sim::SimApplication app;
  config::TPreviewForm form(nullptr);
  form.SetColor(0x0000FF);  // another desktop colour
  const gfx::TBitmap& frame = ShowIn(form, 152, 112);
  const gfx::Pixel desktop = gfx::PixelFromColor(0x0000FF);
  struct Case {
    int x, y;  // in the icon, whose top-left is at (60, 40)
    gfx::Pixel pixel;
    const char* what;
  };
  const Case cases[] = {
      {0, 0, kLightGrey, "frame"},
      {31, 23, kLightGrey, "frame"},
      {2, 2, kDarkGrey, "inner border"},
      {29, 21, kDarkGrey, "inner border"},
      {16, 12, gfx::kBlackPixel, "screen"},
      {3, 3, gfx::kBlackPixel, "screen"},
      {15, 26, kDarkGrey, "stand"},
      {24, 28, kGreen, "power light"},
      {0, 28, desktop, "beside the stand"},
      {31, 31, desktop, "beside the stand"},
      {11, 25, desktop, "beside the stand"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frame.GetPixel(60 + c.x, 40 + c.y), c.pixel) << c.what << " at " << c.x << ", " << c.y;
  EXPECT_EQ(frame.GetPixel(0, 0), desktop);
  EXPECT_EQ(frame.GetPixel(151, 111), desktop);
}

TEST(PreviewForm, SmallPictureIsAMonitorToo) {
  const config::TIconImage& small = config::MonitorIcon().Small;
  ASSERT_EQ(small.Width(), 16);
  EXPECT_EQ(small.ColorAt(8, 5), gfx::clBlack);
  EXPECT_EQ(small.ColorAt(0, 0), 0xC0C0C0u);
  EXPECT_EQ(small.ColorAt(0, 15), std::nullopt);
  EXPECT_EQ(small.ColorAt(16, 0), std::nullopt);
}

// The whole run: the dispatcher on the configuration dialog shows the preview for "/p <id>",
// whatever the program file holds, since the preview reads nothing from it.
TEST(PreviewForm, AMissingOrDamagedPackageStillGivesTheNormalPreview) {
  testhelpers::TempDirs dirs;
  const std::string missing = dirs.Path("Missing.scr");
  const std::string garbage = dirs.Path("Garbage.scr");
  testhelpers::WriteFileBytes(garbage, testhelpers::BytesOf("not a package"));
  const std::string badIndex = testhelpers::PackageWriter()
                                   .RawIndex("DataPointer=x\r\nBgImgCount=-5\r\n")
                                   .WriteTo(dirs.Path("BadIndex.scr"));
  const std::string before = platform::ModuleFileName();
  for (const std::string& file : {missing, garbage, badIndex}) {
    platform::SetModuleFileName(file);
    platform::sim::SimApplication app;
    framework::TScrForms forms({'p', 42});
    new config::TConfigForm(&forms);
    auto* preview = new config::TPreviewForm(&forms);
    app.Clock().AdvanceTo(0);
    ASSERT_TRUE(preview->Showing()) << file;
    const auto& window = dynamic_cast<SimWindow&>(preview->Window());
    ASSERT_EQ(window.Width(), 152);  // the simulated control panel's area
    ASSERT_EQ(window.Height(), 112);
    EXPECT_TRUE(window.Visible()) << file;
    EXPECT_EQ(FirstDifference(window.Screen(), ExpectedPreview(152, 112, 60, 40, 0x808000)), "") << file;
    EXPECT_TRUE(app.ShownErrors().empty()) << file;
    EXPECT_FALSE(platform::FileExists(dirs.SystemDir() + "/temp.scr")) << file;
  }
  platform::SetModuleFileName(before);
}

// The control panel closes the preview by destroying its window; the run ends with it. The
// notice comes from the loop, as the real window's watch of its host does.
TEST(PreviewForm, TheRunEndsWhenTheHostWindowGoesAway) {
  platform::sim::SimApplication app;
  framework::TScrForms forms({'p', 42});
  new config::TConfigForm(&forms);
  auto* preview = new config::TPreviewForm(&forms);
  ASSERT_TRUE(app.Clock().AdvanceTo(0));
  ASSERT_TRUE(preview->Showing());
  auto& window = dynamic_cast<SimWindow&>(preview->Window());
  app.Clock().Post([&] { window.ResizeHost(90, 60); });
  EXPECT_TRUE(app.Clock().AdvanceBy(200)) << "a resize does not end the run";
  app.Clock().Post([&] { window.DestroyHost(); });
  EXPECT_FALSE(app.Clock().AdvanceBy(200)) << "the run goes on without its host";
  EXPECT_TRUE(app.ShownErrors().empty());
}

}  // namespace
