#pragma once
// The transition routines, one per type, grouped by family in reveals.cpp, moving.cpp and
// masks.cpp, and the few helpers they share. Each routine draws one frame into ScreenBitmap,
// tests its end condition and then advances its counters.
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/realmath.h"
#include "effects/bgeffect/effectstate.h"
#include "gfx/canvas.h"

namespace effects {

void Cut(TEffectState& s);

void WipeFromLeft(TEffectState& s);
void WipeFromRight(TEffectState& s);
void WipeFromTop(TEffectState& s);
void WipeFromBottom(TEffectState& s);
void DiagonalFromTopLeft(TEffectState& s);
void DiagonalFromBottomRight(TEffectState& s);
void DiagonalFromBottomLeft(TEffectState& s);
void DiagonalFromTopRight(TEffectState& s);
void SplitOutVertically(TEffectState& s);
void SplitInVertically(TEffectState& s);
void SplitOutHorizontally(TEffectState& s);
void SplitInHorizontally(TEffectState& s);
void BoxIn(TEffectState& s);
void BoxOut(TEffectState& s);
void BlocksLeftToRight(TEffectState& s);
void BlocksRightToLeft(TEffectState& s);
void BlocksTopToBottom(TEffectState& s);
void BlocksBottomToTop(TEffectState& s);

void SlideFromLeft(TEffectState& s);
void SlideFromRight(TEffectState& s);
void SlideFromTop(TEffectState& s);
void SlideFromBottom(TEffectState& s);
void StretchFromLeft(TEffectState& s);
void StretchFromRight(TEffectState& s);
void StretchFromTop(TEffectState& s);
void StretchFromBottom(TEffectState& s);
void PushRight(TEffectState& s);
void PushLeft(TEffectState& s);
void PushDown(TEffectState& s);
void PushUp(TEffectState& s);
void ZoomFromCentre(TEffectState& s);

void PatternDissolve(TEffectState& s);
void Iris(TEffectState& s);
void FanFromLeft(TEffectState& s);
void FanFromTop(TEffectState& s);
void FanFromRight(TEffectState& s);
void FanFromBottom(TEffectState& s);
void Clock(TEffectState& s);

// A step below 1 would never reach an end test, so it counts as 1. Steps are capped far above
// any bitmap size, which keeps every coordinate sum inside 32 bits.
inline constexpr int kMaxStep = 1 << 20;
inline int StepOf(int step) { return step < 1 ? 1 : (step > kMaxStep ? kMaxStep : step); }

// counter + the step as StepOf reads it, held at the largest int instead of wrapping.
inline int Advance(int counter, int step) {
  const std::int64_t next = std::int64_t{counter} + StepOf(step);
  return next > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(next);
}

inline void EndWhen(TEffectState& s, bool done) {
  if (done) s.Running = false;
}

// The bitmap's canvas with its copy mode set to op.
inline gfx::TCanvas CanvasWith(gfx::TBitmap& bitmap, gfx::TRasterOp op) {
  gfx::TCanvas canvas = bitmap.Canvas();
  canvas.CopyMode = op;
  return canvas;
}

// Runs the restore that Step put off, over the whole saved screen, or around covered, a part
// of the screen that the routine's next drawing writes whole.
void RestoreNow(TEffectState& s);
void RestoreAround(TEffectState& s, const gfx::TRect& covered);
// Records that the drawing may have changed rect of ScreenBitmap.
void Drew(TEffectState& s, const gfx::TRect& rect);

// Copies rectangle r of ImageBitmap onto ScreenBitmap at r moved to the image's place.
void Reveal(TEffectState& s, const gfx::TRect& r);

using base::kPi;
using base::ToSingle;
using base::Trunc;

}  // namespace effects
