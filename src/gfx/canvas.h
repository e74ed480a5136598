#pragma once
// Drawing on a TBitmap. Every operation clips to the destination and to the source: pixels
// outside the destination are not written, and destination pixels whose source pixel lies outside
// the source are left unchanged. Rectangles with swapped corners cover the rectangle with the
// corners put in order, never mirrored.
#include "gfx/bitmap.h"
#include "gfx/brush.h"
#include "gfx/rasterop.h"
#include "gfx/rect.h"
#include "gfx/region.h"

namespace gfx {

// A light view on one bitmap; CopyMode, Brush, Pen and PenPos refer to the bitmap's CanvasState.
class TCanvas {
public:
  explicit TCanvas(TBitmap& target);

  TRasterOp& CopyMode;  // used by Draw, CopyRect and StretchDraw
  TBrush& Brush;        // paints FillRect, the inside of Ellipse and FloodFill
  TPen& Pen;            // paints lines and the outline of Ellipse
  TPoint& PenPos;       // the current point of MoveTo / LineTo

  // Paints rect with the brush.
  void FillRect(const TRect& rect);
  // Inverts every pixel of rect (black and white exchange).
  void InvertRect(const TRect& rect);
  // The same for every piece of region.
  void FillRegion(const TRowRegion& region);
  void InvertRegion(const TRowRegion& region);

  // Combines source with (x, y, x + its width, y + its height) using CopyMode.
  void Draw(int x, int y, const TBitmap& source);
  // Combines source rectangle sourceRect with dest using CopyMode; source may be this canvas's
  // own bitmap. Rectangles of different sizes scale as StretchDraw does.
  void CopyRect(const TRect& dest, const TBitmap& source, const TRect& sourceRect);
  // Scales all of source into dest by dropping or repeating pixels, combined using CopyMode:
  // destination pixel k of a row (or column) takes the source pixel under its centre,
  // floor((2k + 1) * source length / (2 * destination length)).
  void StretchDraw(const TRect& dest, const TBitmap& source);

  // Inside in the brush, a one-pixel outline in the pen, within the bounding rectangle.
  void Ellipse(const TRect& bounds);
  void MoveTo(int x, int y);
  // A one-pixel pen line from PenPos to (x, y), (x, y) itself not drawn; PenPos becomes (x, y).
  void LineTo(int x, int y);
  // Paints with the brush every pixel 4-connected to (x, y) through pixels not of colour border.
  void FloodFill(int x, int y, TColor border);
  // The same within a region: the fill neither paints nor passes pixels outside it.
  void FloodFill(int x, int y, TColor border, const TRowRegion& within);
  // The same within a rectangle: the fill neither paints nor passes pixels outside it.
  void FloodFill(int x, int y, TColor border, const TRect& within);

private:
  TBitmap& target_;
};

// Whether LineTo from `from` to `to` paints pixel p, on a bitmap that holds p.
bool LinePaints(TPoint from, TPoint to, TPoint p);

}  // namespace gfx
