// Transitions that blend the new image into the old screen through raster operations: the
// pattern dissolve, and the iris, fans and clock, which reveal the image through a black and
// white mask of the part revealed so far (white = revealed).
#include <algorithm>
#include <cstdint>

#include "effects/bgeffect/transitions.h"
#include "gfx/span.h"

namespace effects {

namespace {

using gfx::TPoint;
using gfx::TRect;

// About 64 KB of pixels a strip: four bitmaps' strips fit in a core's second-level cache.
constexpr int kStripPixels = 16384;

void FillMask(TEffectState& s, gfx::TColor color) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{color, nullptr};
  mask.FillRect({0, 0, s.AreaWidth, s.AreaHeight});
}

// The place lies wholly on the screen and the image, work and mask bitmaps have the area's size,
// so every row of the composition is one whole row of each with nothing to clip.
bool ComposesWithoutClipping(const TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight;
  const auto hasAreaSize = [&](const gfx::TBitmap& b) { return b.Width() == W && b.Height() == H; };
  return hasAreaSize(s.ImageBitmap) && hasAreaSize(s.WorkBitmap) && hasAreaSize(s.MaskBitmap) && s.PosX >= 0 &&
         s.PosY >= 0 && s.PosX <= s.ScreenBitmap.Width() - W && s.PosY <= s.ScreenBitmap.Height() - H;
}

// Shows the image where the mask is white; the rest of the place keeps what the screen showed.
// The fast way runs the five passes below as one pass per row. Otherwise every pass works pixel
// by pixel, so the five run strip by strip: a strip of each bitmap stays in the cache from the
// first pass to the last instead of every pass streaming whole frames.
void ComposeThroughMask(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight;
  RestoreNow(s);
  Drew(s, {s.PosX, s.PosY, s.PosX + W, s.PosY + H});
  if (gfx::FastPaths() && ComposesWithoutClipping(s)) {
    for (int y = 0; y < H; ++y)
      gfx::ComposeThroughMaskSpan(s.ScreenBitmap.Scanline(s.PosY + y) + s.PosX, s.WorkBitmap.Scanline(y),
                                  s.MaskBitmap.Scanline(y), s.ImageBitmap.Scanline(y), W);
    return;
  }
  const int stripRows = std::max(1, kStripPixels / std::max(W, 1));
  for (int top = 0; top < H; top += stripRows) {
    const TRect strip{0, top, W, std::min(top + stripRows, H)};
    const TRect place{s.PosX, s.PosY + strip.Top, s.PosX + W, s.PosY + strip.Bottom};
    CanvasWith(s.WorkBitmap, SRCCOPY).CopyRect(strip, s.ImageBitmap, strip);
    CanvasWith(s.WorkBitmap, SRCAND).CopyRect(strip, s.MaskBitmap, strip);
    CanvasWith(s.MaskBitmap, DSTINVERT).CopyRect(strip, s.MaskBitmap, strip);
    CanvasWith(s.ScreenBitmap, SRCAND).CopyRect(place, s.MaskBitmap, strip);
    CanvasWith(s.ScreenBitmap, SRCPAINT).CopyRect(place, s.WorkBitmap, strip);
  }
}

// Long enough for the sweeping line to leave the image from any of its pivots.
double SweepRadius(const TEffectState& s) {
  const std::int64_t halfH = s.AreaHeight / 2, W = s.AreaWidth;
  return std::sqrt(static_cast<double>(halfH * halfH + W * W)) + 10;
}

// The end of a line of length R from centre at angle k half-degrees, clockwise on the screen
// from the positive x axis.
TPoint SweepEnd(TPoint centre, double R, int k) {
  const double a = ToSingle(k * kPi / 360);  // the angle is held in single precision, its cosine is not
  const float x = ToSingle(centre.X + R * std::cos(a));
  const float y = ToSingle(centre.Y + R * std::sin(a));
  return {Trunc(x), Trunc(y)};
}

// Draws the lines (from, to) with the black pen and blackens the part of the mask that seed
// lies in, bounded by them.
template <std::size_t N>
void BlackenUnswept(TEffectState& s, const TPoint (&lines)[N][2], TPoint seed) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{gfx::clBlack, nullptr};
  for (const auto& line : lines) {
    mask.MoveTo(line[0].X, line[0].Y);
    mask.LineTo(line[1].X, line[1].Y);
  }
  mask.FloodFill(seed.X, seed.Y, gfx::clBlack);
}

// A fan: a line through half a turn about a pivot in the middle of one edge. offset is in
// half-degrees; the line turns one degree per 2 of P.
struct TFan {
  TPoint Start;
  TPoint Centre;
  int Offset;
  TPoint Seed;
};

void Fan(TEffectState& s, const TFan& fan) {
  const int P = s.ProgressX;
  const TPoint end = SweepEnd(fan.Centre, SweepRadius(s), P - P % 2 + fan.Offset);
  FillMask(s, gfx::clWhite);
  if (P < 360) {
    const TPoint lines[1][2] = {{fan.Start, end}};
    BlackenUnswept(s, lines, fan.Seed);
  }
  ComposeThroughMask(s);
  s.RestoreFirst = false;
  EndWhen(s, P >= 360);
  s.ProgressX = Advance(P, s.StepX);
}

}  // namespace

void PatternDissolve(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX;
  const TRect place{s.PosX, s.PosY, s.PosX + W, s.PosY + H};
  const TRect image{0, 0, W, H};
  if (P >= 8) {
    Reveal(s, image);
    s.Running = false;
    return;
  }
  RestoreNow(s);
  Drew(s, place);
  const std::size_t i = static_cast<std::size_t>(P);
  gfx::TCanvas screen = CanvasWith(s.ScreenBitmap, gfx::DPa);
  screen.Brush = s.Patterns.Brushes[i];
  screen.CopyRect(place, s.ScreenBitmap, place);
  gfx::TCanvas work = CanvasWith(s.WorkBitmap, MERGECOPY);
  work.Brush = s.InversePatterns.Brushes[i];
  work.CopyRect(image, s.ImageBitmap, image);
  screen.CopyMode = SRCPAINT;
  screen.CopyRect(place, s.WorkBitmap, image);
  s.ProgressX = P + 1;
  s.RestoreFirst = false;
}

void Iris(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, Q = s.ProgressY;
  const int cx = W / 2, cy = H / 2;
  FillMask(s, gfx::clBlack);
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{gfx::clWhite, nullptr};
  mask.Ellipse({cx - P, cy - Q, cx + P, cy + Q});
  ComposeThroughMask(s);
  s.RestoreFirst = false;
  EndWhen(s, P >= cx + W / 4 && Q >= cy + W / 4);
  s.ProgressX = Advance(P, s.StepX);
  s.ProgressY = Advance(Q, s.StepY);
}

void FanFromLeft(TEffectState& s) {
  const int H = s.AreaHeight;
  Fan(s, {{-1, H / 2}, {0, H / 2}, -180, {0, H - 1}});
}

void FanFromTop(TEffectState& s) {
  const int W = s.AreaWidth;
  Fan(s, {{W / 2, -1}, {W / 2, 0}, 0, {0, 0}});
}

void FanFromRight(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight;
  Fan(s, {{W + 1, H / 2}, {W, H / 2}, 180, {W - 1, 0}});
}

void FanFromBottom(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight;
  Fan(s, {{W / 2, H + 1}, {W / 2, H}, 360, {W - 1, H - 1}});
}

void Clock(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX;
  const TPoint centre{W / 2, H / 2};
  const TPoint end = SweepEnd(centre, SweepRadius(s), 2 * P - 180);
  FillMask(s, gfx::clWhite);
  if (P < 359) {
    const TPoint lines[2][2] = {{{W / 2, -1}, centre}, {{W / 2, H / 2 - 1}, end}};
    BlackenUnswept(s, lines, {W / 2 - 1, 0});
  }
  ComposeThroughMask(s);
  s.RestoreFirst = false;
  EndWhen(s, P >= 359);
  s.ProgressX = Advance(P, s.StepX);
}

}  // namespace effects
