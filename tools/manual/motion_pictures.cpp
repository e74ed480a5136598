/*
 * Draws one sheet of panels, each tracing the path a logo takes under one fixed set of example
 * options. For each table entry a fresh logo is configured, its starting box is outlined, and its
 * path is stepped while the box's centre is plotted. The panels share one bitmap, which is written
 * as a PNG after the last of them.
 */
#include <algorithm>

#include "backends/sim/png.h"
#include "overlays/logo.h"
#include "package/motion_kinds.h"
#include "pictures.h"

namespace manual {
namespace {

// The design area the option values are given in, at one pixel a unit.
constexpr int kAreaWidth = 281, kAreaHeight = 193, kGap = 2;
constexpr int kBoxWidth = 24, kBoxHeight = 18;
constexpr int kSteps = 1500;
constexpr gfx::Pixel kBackground = 0x101828, kBox = 0xFFFFFF, kGapColour = 0x606060;

// The manual's example values of each kind: Option1 to Option5 and the three flags.
struct TExample {
  package::TMotionKind Kind;
  int Options[5];
  bool Flags[3];
};

// The order here is the order of the panels, left to right and then down. Six entries fill the 3 x
// 2 sheet exactly, so a seventh needs another row.
constexpr TExample kExamples[] = {
    {package::mkBounce, {0, 0, 3, 2, 0}, {false, false, false}},
    {package::mkOrbit, {90, 60, 4, 3, 0}, {true, false, false}},
    {package::mkBall, {0, 0, 4, 20, 0}, {true, false, false}},
    {package::mkLissajous, {110, 70, 30, 20, 2}, {false, false, false}},
    {package::mkLine, {30, 140, 3, 0, 0}, {true, true, true}},
    {package::mkTarget, {0, 0, 4, 0, 0}, {false, false, false}},
};

// Early steps dark, late ones bright, so the direction of travel shows.
gfx::Pixel TrailColour(int step) {
  // The level runs from 80 at step 0 to 254 at step 1499, so it fits in eight bits. Step 0 gives
  // red 80, green 60, blue 40.
  const int level = 80 + 175 * step / kSteps;
  return gfx::Pixel((level << 16) | ((level * 3 / 4) << 8) | 40);
}

void DrawPath(gfx::TBitmap& sheet, const TExample& example, int left, int top) {
  overlays::TLogo logo(nullptr);
  logo.MoveWidth = float(kAreaWidth);
  logo.MoveHeight = float(kAreaHeight);
  logo.BigWidthLogo = kBoxWidth;
  logo.BigHeightLogo = kBoxHeight;
  logo.EffectLogo = example.Kind;
  int* const options[] = {&logo.Option1Logo, &logo.Option2Logo, &logo.Option3Logo, &logo.Option4Logo, &logo.Option5Logo};
  for (int k = 0; k < 5; ++k) *options[k] = example.Options[k];
  logo.Option10Logo = example.Flags[0];
  logo.Option11Logo = example.Flags[1];
  logo.Option12Logo = example.Flags[2];
  // Comes after the sizes, kind and options are set, since it takes no arguments and has only the
  // logo's own fields to go by.
  logo.ConfigurePath();
  // Takes panel coordinates and drops what lies outside the panel, so a path that leaves the area
  // cannot draw over its neighbours.
  const auto plot = [&](int x, int y, gfx::Pixel colour) {
    if (x >= 0 && y >= 0 && x < kAreaWidth && y < kAreaHeight) sheet.SetPixel(left + x, top + y, colour);
  };
  for (int x = 0; x < kBoxWidth; ++x) {
    plot(logo.Path.X + x, logo.Path.Y, kBox);
    plot(logo.Path.X + x, logo.Path.Y + kBoxHeight - 1, kBox);
  }
  for (int y = 0; y < kBoxHeight; ++y) {
    plot(logo.Path.X, logo.Path.Y + y, kBox);
    plot(logo.Path.X + kBoxWidth - 1, logo.Path.Y + y, kBox);
  }
  for (int step = 0; step < kSteps; ++step) {
    // Stepping comes before plotting: the starting place is shown by the outline, and the trail
    // begins one step on.
    logo.Path.Step();
    plot(logo.Path.X + kBoxWidth / 2, logo.Path.Y + kBoxHeight / 2, TrailColour(step));
  }
}

}  // namespace

void WriteMotionPictures(const std::string& dir) {
  constexpr int columns = 3, rows = 2;
  gfx::TBitmap sheet;
  sheet.SetSize(columns * (kAreaWidth + kGap) + kGap, rows * (kAreaHeight + kGap) + kGap);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel(x, y, kGapColour);
  for (int k = 0; k < int(std::size(kExamples)); ++k) {
    // Entry 4 lands in column 1, row 1: left 2 + 283 = 285, top 2 + 195 = 197.
    const int left = kGap + k % columns * (kAreaWidth + kGap), top = kGap + k / columns * (kAreaHeight + kGap);
    for (int y = 0; y < kAreaHeight; ++y)
      for (int x = 0; x < kAreaWidth; ++x) sheet.SetPixel(left + x, top + y, kBackground);
    DrawPath(sheet, kExamples[k], left, top);
  }
  platform::sim::WritePng(sheet, dir + "/motion-kinds.png");
}

}  // namespace manual
