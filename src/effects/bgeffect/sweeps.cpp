// The fans and the clock: a line sweeps about a pivot and the image shows on the side it has
// swept. Each step's mask is white but for the lines and the part on the unswept side of them,
// which a flood fill from a seed there blackens. Whole frames draw that mask whole every step.
// With damage tracking the mask stays from step to step, and a step redraws and composes only
// the rows of the thin sector between the last line and the new one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "effects/bgeffect/maskcompose.h"
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

using gfx::TPoint;
using gfx::TRect;
using gfx::TRowPiece;
using gfx::TRowRegion;

using TLine = std::array<TPoint, 2>;

// A step of a fan or the clock. The last line sweeps, to angle K (half-degrees); the ones
// before it stay where they are from step to step. The unswept part is the one the seed lies
// in. The final step whitens everything up to angle End instead.
struct TSweep {
  TPoint Centre;
  std::span<const TLine> Lines;
  TPoint Seed;
  int K;
  bool Final;
  int End;
};

// Rasterised lines stray up to half a pixel from the exact ones the swept rows bound.
constexpr int kMargin = 2;

// Sectors up to a quarter turn are redrawn row by row as the triangle that holds them.
constexpr int kWidestTriangle = 180;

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

int ClampedInt(double v, int low, int high) {
  return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

// Room for count rows in SweptRows.
std::span<TRowPiece> Rows(TEffectState& s, int count) {
  s.SweptRows.resize(static_cast<std::size_t>(std::max(count, 0)));
  return s.SweptRows;
}

TRowRegion WholeRows(TEffectState& s) {
  const std::span<TRowPiece> rows = Rows(s, s.AreaHeight);
  std::fill(rows.begin(), rows.end(), TRowPiece{0, s.AreaWidth});
  return {0, rows};
}

struct TVertex {
  double X, Y;
};

// The area's rows of the triangle grown by kMargin pixels every way: on each row, the pixels
// within kMargin of the part of the triangle between kMargin above and below it.
TRowRegion RowsOfTriangle(TEffectState& s, const std::array<TVertex, 3>& t) {
  const auto [low, high] = std::minmax({t[0].Y, t[1].Y, t[2].Y});
  const int top = ClampedInt(std::floor(low) - kMargin, 0, s.AreaHeight);
  const int bottom = ClampedInt(std::ceil(high) + kMargin + 1, top, s.AreaHeight);
  const std::span<TRowPiece> rows = Rows(s, bottom - top);
  for (int y = top; y < bottom; ++y) {
    TRowPiece& piece = rows[static_cast<std::size_t>(y - top)];
    const double above = y - kMargin, below = y + kMargin;
    double left = std::numeric_limits<double>::infinity(), right = -left;
    const auto take = [&](double x) {
      left = std::min(left, x);
      right = std::max(right, x);
    };
    for (std::size_t i = 0; i < 3; ++i) {
      const TVertex p = t[i], q = t[(i + 1) % 3];
      if (p.Y >= above && p.Y <= below) take(p.X);
      for (const double edge : {above, below})
        if ((p.Y - edge) * (q.Y - edge) < 0) take(p.X + (edge - p.Y) * (q.X - p.X) / (q.Y - p.Y));
    }
    piece.Left = left > right ? 0 : ClampedInt(std::floor(left) - kMargin, 0, s.AreaWidth);
    piece.Right = left > right ? 0 : ClampedInt(std::ceil(right) + kMargin + 1, piece.Left, s.AreaWidth);
  }
  return {top, rows};
}

// Where this step's mask may differ from the last one's. A sector up to a quarter turn lies in
// the triangle of the sweeping line's pivot and its two ends moved half as far again out: the
// far side then lies outside the area. Wider ones, which only the fastest sweeps make, take the
// whole area.
TRowRegion SweptRows(TEffectState& s, const TSweep& sweep, int k0, int k1) {
  const double R = SweepRadius(s);
  if (!ReachesOut(s, sweep.Centre, R) || k1 - k0 > kWidestTriangle) return WholeRows(s);
  const TPoint pivot = sweep.Lines.back()[0];
  const auto beyond = [&](int k) {
    const TPoint end = SweepEnd(sweep.Centre, R, k);
    return TVertex{pivot.X + 1.5 * (end.X - pivot.X), pivot.Y + 1.5 * (end.Y - pivot.Y)};
  };
  return RowsOfTriangle(s, {TVertex{static_cast<double>(pivot.X), static_cast<double>(pivot.Y)}, beyond(k0), beyond(k1)});
}

// Calls f with each rectangle of rows in turn, rows with the same piece taken together.
template <class F>
void ForEachRun(const TRowRegion& rows, F f) {
  for (int y = rows.Top; y < rows.Bottom();) {
    const TRowPiece piece = rows.At(y);
    int end = y + 1;
    while (end < rows.Bottom() && rows.At(end).Left == piece.Left && rows.At(end).Right == piece.Right) ++end;
    if (!piece.Empty()) f(TRect{piece.Left, y, piece.Right, end});
    y = end;
  }
}

bool IsBlack(const TEffectState& s, TPoint p) {
  return s.MaskBitmap.Scanline(p.Y)[p.X] == gfx::PixelFromColor(gfx::clBlack);
}

bool OnMask(const TEffectState& s, TPoint p) {
  return p.X >= 0 && p.Y >= 0 && p.X < s.MaskBitmap.Width() && p.Y < s.MaskBitmap.Height();
}

bool OnFixedLine(const TSweep& sweep, TPoint p) {
  const auto fixed = sweep.Lines.first(sweep.Lines.size() - 1);
  return std::any_of(fixed.begin(), fixed.end(), [&](const TLine& line) { return gfx::LinePaints(line[0], line[1], p); });
}

void DrawLines(TEffectState& s, std::span<const TLine> lines) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  for (const TLine& line : lines) {
    mask.MoveTo(line[0].X, line[0].Y);
    mask.LineTo(line[1].X, line[1].Y);
  }
}

// Draws the lines with the black pen on a white mask and blackens the part of the mask that
// the seed lies in, bounded by them. False when the seed lies on a line or off the mask, so
// the fill blackens nothing and the whole mask but the lines is white.
bool DrawWholeSweepMask(TEffectState& s, const TSweep& sweep) {
  FillMask(s, gfx::clWhite);
  DrawLines(s, sweep.Lines);
  const bool fills = OnMask(s, sweep.Seed) && !IsBlack(s, sweep.Seed);
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{gfx::clBlack, nullptr};
  mask.FloodFill(sweep.Seed.X, sweep.Seed.Y, gfx::clBlack);
  return fills;
}

// Walks the pixels of the rows beside a pixel of the area outside them and counts the pairs
// of white pixels; seeding also blackens, within the rows, what each pixel beside a black one
// off the fixed lines reaches.
int WalkTheEdge(TEffectState& s, const TSweep& sweep, const TRowRegion& rows, bool seeding) {
  int whitePairs = 0;
  const auto pair = [&](TPoint in, TPoint out) {
    if (IsBlack(s, in)) return;
    if (!IsBlack(s, out))
      ++whitePairs;
    else if (seeding && !OnFixedLine(sweep, out))
      s.MaskBitmap.Canvas().FloodFill(in.X, in.Y, gfx::clBlack, rows);
  };
  for (int y = rows.Top; y < rows.Bottom(); ++y) {
    const TRowPiece piece = rows.At(y);
    if (piece.Empty()) continue;
    if (piece.Left > 0) pair({piece.Left, y}, {piece.Left - 1, y});
    if (piece.Right < s.AreaWidth) pair({piece.Right - 1, y}, {piece.Right, y});
    for (const int next : {y - 1, y + 1}) {
      if (next < 0 || next >= s.AreaHeight) continue;
      // Only the row's pixels past either end of its neighbour row have the outside beside them.
      const TRowPiece beside = rows.At(next);
      const int leftEnd = beside.Empty() ? piece.Right : std::min(piece.Right, beside.Left);
      for (int x = piece.Left; x < leftEnd; ++x) pair({x, y}, {x, next});
      for (int x = beside.Empty() ? piece.Right : std::max(piece.Left, beside.Right); x < piece.Right; ++x)
        pair({x, y}, {x, next});
    }
  }
  return whitePairs;
}

// Draws the mask within rows only, over the last step's mask, which outside them holds this
// step's mask already: the sweep moved within them, and its lines lie in them but for the fixed
// ones, drawn there already. Outside the rows the black pixels off the fixed lines are the
// unswept part, so that part reaches into the rows from the seed and across their edge from
// each such pixel beside them. A fill that meets a white pixel outside would have blackened it
// in the whole mask: false then, as when the seed lies on a line or the last step left it white;
// the mask then needs drawing whole.
bool RedrawSweepMaskWithin(TEffectState& s, const TSweep& sweep, const TRowRegion& rows) {
  gfx::TCanvas mask = s.MaskBitmap.Canvas();
  mask.Brush = gfx::TBrush{gfx::clWhite, nullptr};
  mask.FillRegion(rows);
  DrawLines(s, sweep.Lines);
  const TPoint seed = sweep.Seed;
  if (!OnMask(s, seed)) return false;
  const bool seedInRows = rows.Holds(seed.X, seed.Y);
  const bool seedFits = seedInRows ? !IsBlack(s, seed) : IsBlack(s, seed) && !OnFixedLine(sweep, seed);
  if (!seedFits) return false;
  const int whitePairs = WalkTheEdge(s, sweep, rows, false);
  mask.Brush = gfx::TBrush{gfx::clBlack, nullptr};
  if (seedInRows) mask.FloodFill(seed.X, seed.Y, gfx::clBlack, rows);
  WalkTheEdge(s, sweep, rows, true);
  return WalkTheEdge(s, sweep, rows, false) == whitePairs;
}

// Composes rows through the mask and inverts the mask back there, so it stays this step's.
void ComposeRows(TEffectState& s, const TRowRegion& rows, TPoint shape) {
  RestoreNow(s);
  ForEachRun(rows, [&](const TRect& run) { ComposePart(s, run); });
  s.MaskBitmap.Canvas().InvertRegion(rows);
  s.LastMask = {true, s.EffectType, {s.PosX, s.PosY}, shape, true};
}

// The screen shows the image wherever the last step's mask was white, and the mask bitmap
// still holds that mask: only the swept rows are drawn and composed. A step whose lines do not
// part the mask composes it whole.
void SweepTracked(TEffectState& s, const TSweep& sweep) {
  const int k0 = s.LastMask.Shape.X, k1 = sweep.Final ? std::max(sweep.K, sweep.End) : sweep.K;
  const bool kept = s.LastMask.Kept && FollowsLastMask(s);
  const TRowRegion rows = kept ? SweptRows(s, sweep, k0, k1) : WholeRows(s);
  bool parted = true;
  if (sweep.Final) {
    gfx::TCanvas mask = s.MaskBitmap.Canvas();
    mask.Brush = gfx::TBrush{gfx::clWhite, nullptr};
    mask.FillRegion(rows);
  } else if (!kept || !RedrawSweepMaskWithin(s, sweep, rows)) {
    parted = DrawWholeSweepMask(s, sweep);
  }
  ComposeRows(s, parted ? rows : WholeRows(s), {sweep.K, 0});
}

void Sweep(TEffectState& s, const TSweep& sweep) {
  if (gfx::DamageTracking()) {
    SweepTracked(s, sweep);
  } else {
    if (sweep.Final)
      FillMask(s, gfx::clWhite);
    else
      DrawWholeSweepMask(s, sweep);
    ComposeWhole(s, {sweep.K, 0});
  }
  s.RestoreFirst = false;
  EndWhen(s, sweep.Final);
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
  const TLine lines[] = {{fan.Start, SweepEnd(fan.Centre, SweepRadius(s), k)}};
  Sweep(s, {fan.Centre, lines, fan.Seed, k, P >= 360, fan.Offset + 360});
  s.ProgressX = Advance(P, s.StepX);
}

}  // namespace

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
  const TLine lines[] = {{TPoint{W / 2, -1}, centre}, {TPoint{W / 2, H / 2 - 1}, SweepEnd(centre, SweepRadius(s), k)}};
  Sweep(s, {centre, lines, {W / 2 - 1, 0}, k, P >= 359, 540});
  s.ProgressX = Advance(P, s.StepX);
}

}  // namespace effects
