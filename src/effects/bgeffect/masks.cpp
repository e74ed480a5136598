// Transitions that blend the new image into the old screen through raster operations: the
// pattern dissolve and the iris, and the composition through a black and white mask of the part
// revealed so far (white = revealed) that the iris and the sweeps (sweeps.cpp) share.
#include <algorithm>

#include "effects/bgeffect/maskcompose.h"
#include "effects/bgeffect/transitions.h"
#include "gfx/ellipse.h"
#include "gfx/span.h"

namespace effects {

using gfx::TPoint;
using gfx::TRect;

namespace {

// About 64 KB of pixels a strip: four bitmaps' strips fit in a core's second-level cache.
constexpr int kStripPixels = 16384;

// The place lies wholly on the screen and the image, work and mask bitmaps have the area's size,
// so every row of the composition is one whole row of each with nothing to clip.
bool ComposesWithoutClipping(const TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight;
  const auto hasAreaSize = [&](const gfx::TBitmap& b) { return b.Width() == W && b.Height() == H; };
  return hasAreaSize(s.ImageBitmap) && hasAreaSize(s.WorkBitmap) && hasAreaSize(s.MaskBitmap) && s.PosX >= 0 &&
         s.PosY >= 0 && s.PosX <= s.ScreenBitmap.Width() - W && s.PosY <= s.ScreenBitmap.Height() - H;
}

}  // namespace

void FillMask(TEffectState& s, gfx::TColor color) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{color, nullptr};
  mask.FillRect(WholeArea(s));
}

TRect WholeArea(const TEffectState& s) { return {0, 0, s.AreaWidth, s.AreaHeight}; }

// The screen still shows the image wherever the previous step's mask was white, so a step need
// compose only where its own mask may differ from that one.
bool FollowsLastMask(const TEffectState& s) {
  const TEffectState::TLastMask& last = s.LastMask;
  return last.Shown && last.Type == s.EffectType && last.At == TPoint{s.PosX, s.PosY};
}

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

void ComposeWhole(TEffectState& s, TPoint shape) {
  RestoreNow(s);
  ComposePart(s, WholeArea(s));
  s.LastMask = {true, s.EffectType, {s.PosX, s.PosY}, shape, false};
}

namespace {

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
    ComposeWhole(s, {P, Q});
  }
  s.RestoreFirst = false;
  EndWhen(s, P >= cx + W / 4 && Q >= cy + W / 4);
  s.ProgressX = Advance(P, s.StepX);
  s.ProgressY = Advance(Q, s.StepY);
}

}  // namespace effects
