// Transitions that blend the new image into the old screen through raster operations: the
// pattern dissolve, and the iris, fans and clock, which reveal the image through a black and
// white mask of the part revealed so far (white = revealed).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "effects/bgeffect/transitions.h"
#include "gfx/ellipse.h"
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

// Where a mask step composes, in the image's coordinates: at most four rectangles.
using TParts = std::array<TRect, 4>;

// Rasterised outlines and lines stray a pixel or so from the exact shapes the parts bound.
constexpr int kMargin = 2;

TRect WholeArea(const TEffectState& s) { return {0, 0, s.AreaWidth, s.AreaHeight}; }

TParts Only(const TRect& r) { return {r, TRect{}, TRect{}, TRect{}}; }

TRect Inflated(const TRect& r, int by) { return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }

// The screen still shows the image wherever the previous step's mask was white, so a step need
// compose only where its own mask may differ from that one.
bool FollowsLastMask(const TEffectState& s) {
  const TEffectState::TLastMask& last = s.LastMask;
  return last.Shown && last.Type == s.EffectType && last.At == TPoint{s.PosX, s.PosY};
}

// Where the mask is black the composition keeps the screen as it is, so composing the parts
// that hold every pixel whose colour may change gives the same screen as composing it whole.
// Whole frames compose it whole, as before damage was tracked.
TParts PartsOrWhole(const TEffectState& s, const TParts& parts) {
  return gfx::DamageTracking() ? parts : Only(WholeArea(s));
}

// Shows the image where the mask is white within part; the rest keeps what the screen showed.
// The fast way runs the five passes below as one pass per row. Otherwise every pass works pixel
// by pixel, so the five run strip by strip: a strip of each bitmap stays in the cache from the
// first pass to the last instead of every pass streaming whole frames.
void ComposePart(TEffectState& s, const TRect& part) {
  const int W = part.Width();
  Drew(s, {s.PosX + part.Left, s.PosY + part.Top, s.PosX + part.Right, s.PosY + part.Bottom});
  if (gfx::FastPaths() && ComposesWithoutClipping(s)) {
    const int x = part.Left;
    for (int y = part.Top; y < part.Bottom; ++y)
      gfx::ComposeThroughMaskSpan(s.ScreenBitmap.Scanline(s.PosY + y) + s.PosX + x, s.WorkBitmap.Scanline(y) + x,
                                  s.MaskBitmap.Scanline(y) + x, s.ImageBitmap.Scanline(y) + x, W);
    return;
  }
  const int stripRows = std::max(1, kStripPixels / std::max(W, 1));
  for (int top = part.Top; top < part.Bottom; top += stripRows) {
    const TRect strip{part.Left, top, part.Right, std::min(top + stripRows, part.Bottom)};
    const TRect place{s.PosX + strip.Left, s.PosY + strip.Top, s.PosX + strip.Right, s.PosY + strip.Bottom};
    CanvasWith(s.WorkBitmap, SRCCOPY).CopyRect(strip, s.ImageBitmap, strip);
    CanvasWith(s.WorkBitmap, SRCAND).CopyRect(strip, s.MaskBitmap, strip);
    CanvasWith(s.MaskBitmap, DSTINVERT).CopyRect(strip, s.MaskBitmap, strip);
    CanvasWith(s.ScreenBitmap, SRCAND).CopyRect(place, s.MaskBitmap, strip);
    CanvasWith(s.ScreenBitmap, SRCPAINT).CopyRect(place, s.WorkBitmap, strip);
  }
}

// Composes the parts of the image through the mask of the step whose progress is shape.
void ComposeThroughMask(TEffectState& s, const TParts& parts, TPoint shape) {
  RestoreNow(s);
  for (const TRect& part : PartsOrWhole(s, parts)) {
    const TRect inArea = gfx::Intersect(part, WholeArea(s));
    if (!inArea.IsEmpty()) ComposePart(s, inArea);
  }
  s.LastMask = {true, s.EffectType, {s.PosX, s.PosY}, shape};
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

// A line of length R from centre leaves the image whichever way it points, so it parts the mask.
bool ReachesOut(const TEffectState& s, TPoint centre, double R) {
  for (const TPoint corner : {TPoint{0, 0}, TPoint{s.AreaWidth, 0}, TPoint{0, s.AreaHeight},
                              TPoint{s.AreaWidth, s.AreaHeight}})
    if (std::hypot(corner.X - centre.X, corner.Y - centre.Y) + 2 * kMargin > R) return false;
  return true;
}

// After a step that swept to angle k0 (half-degrees), a step that sweeps on to k1 whitens only
// the sector between the two, bounded by its centre, its ends and the points of its arc on the
// axes.
TParts SweptParts(const TEffectState& s, TPoint centre, double R, int k0, int k1) {
  if (!FollowsLastMask(s) || !ReachesOut(s, centre, R)) return Only(WholeArea(s));
  TRect box{centre.X, centre.Y, centre.X + 1, centre.Y + 1};
  const auto take = [&](int k) {
    const TPoint p = SweepEnd(centre, R, k);
    box = gfx::Union(box, {p.X, p.Y, p.X + 1, p.Y + 1});
  };
  take(k0);
  take(k1);
  for (int k = k0 - (k0 % 180 + 180) % 180 + 180; k < k1; k += 180) take(k);
  return Only(Inflated(box, kMargin));
}

// Draws the lines (from, to) with the black pen and blackens the part of the mask that seed
// lies in, bounded by them. False when seed lies on a line or off the mask, so the fill
// blackens nothing and the whole mask but the lines is white.
template <std::size_t N>
bool BlackenUnswept(TEffectState& s, const TPoint (&lines)[N][2], TPoint seed) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{gfx::clBlack, nullptr};
  for (const auto& line : lines) {
    mask.MoveTo(line[0].X, line[0].Y);
    mask.LineTo(line[1].X, line[1].Y);
  }
  const bool onMask = seed.X >= 0 && seed.Y >= 0 && seed.X < s.MaskBitmap.Width() && seed.Y < s.MaskBitmap.Height();
  const bool fills = onMask && s.MaskBitmap.GetPixel(seed.X, seed.Y) != gfx::PixelFromColor(gfx::clBlack);
  mask.FloodFill(seed.X, seed.Y, gfx::clBlack);
  return fills;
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
  const int P = s.ProgressX, k = P - P % 2 + fan.Offset;
  const double R = SweepRadius(s);
  const TPoint end = SweepEnd(fan.Centre, R, k);
  FillMask(s, gfx::clWhite);
  const TPoint lines[1][2] = {{fan.Start, end}};
  const bool parted = P >= 360 || BlackenUnswept(s, lines, fan.Seed);
  // The last step whitens the rest of the half turn.
  const int swept = P < 360 ? k : std::max(k, fan.Offset + 360);
  ComposeThroughMask(s, parted ? SweptParts(s, fan.Centre, R, s.LastMask.Shape.X, swept) : Only(WholeArea(s)),
                     {k, 0});
  s.RestoreFirst = false;
  EndWhen(s, P >= 360);
  s.ProgressX = Advance(P, s.StepX);
}

// Copies pixels left to right - 1 of the image's row y to the screen, within the screen.
void RevealRowPiece(TEffectState& s, int y, long long left, long long right) {
  const long long screenY = static_cast<long long>(s.PosY) + y, posX = s.PosX;
  if (screenY < 0 || screenY >= s.ScreenBitmap.Height() || y >= s.ImageBitmap.Height()) return;
  const long long from = std::max({left, 0LL, -posX});
  const long long to = std::min({right, static_cast<long long>(s.ImageBitmap.Width()), s.ScreenBitmap.Width() - posX});
  if (from >= to) return;
  const int x = static_cast<int>(from), count = static_cast<int>(to - from), onScreen = static_cast<int>(posX + from);
  const int row = static_cast<int>(screenY);
  Drew(s, {onScreen, row, onScreen + count, row + 1});
  std::copy_n(s.ImageBitmap.Scanline(y) + x, count, s.ScreenBitmap.Scanline(row) + onScreen);
}

TRect EllipseBox(TPoint centre, TPoint radii) {
  return {centre.X - radii.X, centre.Y - radii.Y, centre.X + radii.X, centre.Y + radii.Y};
}

// The iris's mask is white inside the ellipse's outline and black elsewhere, so composing
// through it shows the image inside and keeps the screen outside. The screen shows the image
// inside the last step's ellipse already: on each row only the pixels inside this ellipse and
// outside that one are copied, and no mask is drawn.
void RevealEllipseRing(TEffectState& s, TPoint centre, TPoint radii) {
  RestoreNow(s);
  const bool follows = FollowsLastMask(s);
  const TRect ellipse = EllipseBox(centre, radii), lastEllipse = EllipseBox(centre, s.LastMask.Shape);
  const int first = std::max(ellipse.Top, 0), end = std::min(ellipse.Bottom, s.AreaHeight);
  gfx::TEllipseWalk before(follows ? lastEllipse : TRect{}, first);
  for (gfx::TEllipseWalk now(ellipse, first); now.Y() < end; now.Next(), before.Next()) {
    const gfx::TEllipseSpan inside = now.Inside(), shown = before.Inside();
    if (shown.Empty()) {
      RevealRowPiece(s, now.Y(), inside.Left, inside.Right);
      continue;
    }
    RevealRowPiece(s, now.Y(), inside.Left, std::min(inside.Right, shown.Left));
    RevealRowPiece(s, now.Y(), std::max(inside.Left, shown.Right), inside.Right);
  }
  s.LastMask = {true, s.EffectType, {s.PosX, s.PosY}, radii};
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
  // Whole frames draw the mask and compose through it, as before damage was tracked.
  if (gfx::DamageTracking()) {
    RevealEllipseRing(s, {cx, cy}, {P, Q});
  } else {
    FillMask(s, gfx::clBlack);
    gfx::TCanvas mask = s.MaskBitmap.Canvas();
    mask.Brush = gfx::TBrush{gfx::clWhite, nullptr};
    mask.Ellipse(EllipseBox({cx, cy}, {P, Q}));
    ComposeThroughMask(s, Only(WholeArea(s)), {P, Q});
  }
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
  const int k = 2 * P - 180;
  const double R = SweepRadius(s);
  const TPoint end = SweepEnd(centre, R, k);
  FillMask(s, gfx::clWhite);
  const TPoint lines[2][2] = {{{W / 2, -1}, centre}, {{W / 2, H / 2 - 1}, end}};
  const bool parted = P >= 359 || BlackenUnswept(s, lines, {W / 2 - 1, 0});
  // The last step whitens the rest of the turn.
  const int swept = P < 359 ? k : std::max(k, 540);
  ComposeThroughMask(s, parted ? SweptParts(s, centre, R, s.LastMask.Shape.X, swept) : Only(WholeArea(s)), {k, 0});
  s.RestoreFirst = false;
  EndWhen(s, P >= 359);
  s.ProgressX = Advance(P, s.StepX);
}

}  // namespace effects
