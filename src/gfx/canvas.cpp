/*
 * Turns drawing calls on a bitmap into raster operations: fills and inversions go to PaintRect or,
 * row by row, to PaintSpan, and copies go to Blit or Stretch. The settings are references into the
 * target's CanvasState, so they outlast the canvas and are shared by all canvases of one bitmap.
 * The brush becomes a TPattern anew in each call that uses it, so a change shows from the next
 * call.
 */
#include "gfx/canvas.h"

#include "gfx/blit.h"
#include "gfx/paint.h"
#include "gfx/pattern.h"

namespace gfx {

TCanvas TBitmap::Canvas() { return TCanvas(*this); }

TCanvas::TCanvas(TBitmap& target)
    : CopyMode(target.CanvasState.CopyMode),
      Brush(target.CanvasState.Brush),
      Pen(target.CanvasState.Pen),
      PenPos(target.CanvasState.PenPos),
      target_(target) {}

void TCanvas::FillRect(const TRect& rect) { PaintRect(target_, rect, PATCOPY, TPattern(Brush)); }

// DSTINVERT depends on the destination alone; the black pattern only fills the parameter.
void TCanvas::InvertRect(const TRect& rect) { PaintRect(target_, rect, DSTINVERT, TPattern::Solid(clBlack)); }

namespace {

void PaintRegion(TBitmap& target, const TRowRegion& region, TRasterOp op, const TPattern& pattern) {
  for (int y = region.Top; y < region.Bottom(); ++y) {
    const TRowPiece piece = region.At(y);
    if (!piece.Empty()) PaintSpan(target, y, piece.Left, piece.Right, op, pattern);
  }
}

}  // namespace

void TCanvas::FillRegion(const TRowRegion& region) { PaintRegion(target_, region, PATCOPY, TPattern(Brush)); }

void TCanvas::InvertRegion(const TRowRegion& region) {
  PaintRegion(target_, region, DSTINVERT, TPattern::Solid(clBlack));
}

void TCanvas::Draw(int x, int y, const TBitmap& source) {
  Blit(target_, x, y, source, 0, 0, source.Width(), source.Height(), CopyMode, TPattern(Brush));
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& sourceRect) {
  const TRect to = Normalized(dest), from = Normalized(sourceRect);
  // Widened before subtracting, as the distance between two int edges may not fit an int.
  const long long width = static_cast<long long>(to.Right) - to.Left;
  const long long height = static_cast<long long>(to.Bottom) - to.Top;
  if (width == static_cast<long long>(from.Right) - from.Left && height == static_cast<long long>(from.Bottom) - from.Top)
    Blit(target_, to.Left, to.Top, source, from.Left, from.Top, width, height, CopyMode, TPattern(Brush));
  else
    Stretch(target_, to, source, from, CopyMode, TPattern(Brush));
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& source) {
  Stretch(target_, Normalized(dest), source, BoundsOf(source), CopyMode, TPattern(Brush));
}

void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }

}  // namespace gfx
