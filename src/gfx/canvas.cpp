#include "gfx/canvas.h"

namespace gfx {

TCanvas TBitmap::Canvas() { return TCanvas(*this); }

TCanvas::TCanvas(TBitmap& target)
    : CopyMode(target.CanvasState.CopyMode),
      Brush(target.CanvasState.Brush),
      Pen(target.CanvasState.Pen),
      PenPos(target.CanvasState.PenPos),
      target_(target) {}

void TCanvas::FillRect(const TRect&) {}
void TCanvas::InvertRect(const TRect&) {}
void TCanvas::Draw(int, int, const TBitmap&) {}
void TCanvas::CopyRect(const TRect&, const TBitmap&, const TRect&) {}
void TCanvas::StretchDraw(const TRect&, const TBitmap&) {}
void TCanvas::Ellipse(const TRect&) {}
void TCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }
void TCanvas::LineTo(int x, int y) { PenPos = {x, y}; }
void TCanvas::FloodFill(int, int, TColor) {}

}  // namespace gfx
