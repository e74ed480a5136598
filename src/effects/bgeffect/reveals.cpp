// Transitions that reveal the new image by copying unscaled rectangles of it onto the screen:
// edge wipes, diagonal wipes, splits, boxes and blocks.
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

using gfx::TRect;

// Reveals each band of sy rows, y = 0, sy, ... while y <= H, at the rectangle band(y, e) with
// e = W + H - P - y; the frames accumulate until P >= W + H.
template <class BandRect>
void DiagonalWipe(TEffectState& s, BandRect band) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, sy = StepOf(s.StepY);
  for (int y = 0; y <= H; y += sy) Reveal(s, band(y, W + H - P - y));
  s.RestoreFirst = false;
  EndWhen(s, P >= W + H);
  s.ProgressX = Advance(P, s.StepX);
}

// Reveals two bands of a split; the frames accumulate until counter > limit.
void Split(TEffectState& s, const TRect& first, const TRect& second, int& counter, int limit, int step) {
  Reveal(s, first);
  Reveal(s, second);
  s.RestoreFirst = false;
  EndWhen(s, counter > limit);
  counter = Advance(counter, step);
}

// Reveals one block, then moves the inner counter to the next block of the line, or, once the
// line is done, back to its first block and the outer counter to the next line; the last line
// ends the transition.
void Block(TEffectState& s, const TRect& block, bool lineDone, bool lastLine, int& inner, int& outer) {
  Reveal(s, block);
  s.RestoreFirst = false;
  if (!lineDone) {
    ++inner;
  } else {
    inner = 0;
    EndWhen(s, lastLine);
    ++outer;
  }
}

}  // namespace

void WipeFromLeft(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX;
  Reveal(s, {0, 0, P, H});
  EndWhen(s, P >= W);
  s.ProgressX = Advance(P, s.StepX);
}

void WipeFromRight(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX;
  Reveal(s, {W - P, 0, W, H});
  EndWhen(s, P >= W);
  s.ProgressX = Advance(P, s.StepX);
}

void WipeFromTop(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY;
  Reveal(s, {0, 0, W, Q});
  EndWhen(s, Q >= H);
  s.ProgressY = Advance(Q, s.StepY);
}

void WipeFromBottom(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY;
  Reveal(s, {0, H - Q, W, H});
  EndWhen(s, Q >= H);
  s.ProgressY = Advance(Q, s.StepY);
}

void DiagonalFromTopLeft(TEffectState& s) {
  const int P = s.ProgressX, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  DiagonalWipe(s, [&](int y, int) { return TRect{P - y, y, P - y + sx, y + sy}; });
}

void DiagonalFromBottomRight(TEffectState& s) {
  const int sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  DiagonalWipe(s, [&](int y, int e) { return TRect{e - sx, y, e, y + sy}; });
}

void DiagonalFromBottomLeft(TEffectState& s) {
  const int H = s.AreaHeight, P = s.ProgressX, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  DiagonalWipe(s, [&](int y, int) { return TRect{P - y, H - y - sy, P - y + sx, H - y}; });
}

void DiagonalFromTopRight(TEffectState& s) {
  const int H = s.AreaHeight, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  DiagonalWipe(s, [&](int y, int e) { return TRect{e - sx, H - y - sy, e, H - y}; });
}

void SplitOutVertically(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY, sy = StepOf(s.StepY);
  Split(s, {0, H / 2 + Q, W, H / 2 + Q + sy}, {0, H / 2 - Q, W, H / 2 - Q - sy}, s.ProgressY, H / 2, sy);
}

void SplitInVertically(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY, sy = StepOf(s.StepY);
  Split(s, {0, Q, W, Q + sy}, {0, H - Q, W, H - Q - sy}, s.ProgressY, H / 2, sy);
}

void SplitOutHorizontally(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, sx = StepOf(s.StepX);
  Split(s, {W / 2 + P, 0, W / 2 + P + sx, H}, {W / 2 - P, 0, W / 2 - P - sx, H}, s.ProgressX, W / 2, sx);
}

void SplitInHorizontally(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, sx = StepOf(s.StepX);
  Split(s, {P, 0, P + sx, H}, {W - P, 0, W - P - sx, H}, s.ProgressX, W / 2, sx);
}

void BoxIn(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, Q = s.ProgressY;
  // The square of side twice the larger half-size, centred on the image.
  const TRect box =
      H > W ? TRect{W / 2 - H / 2, 0, H / 2 + W / 2, H} : TRect{0, H / 2 - W / 2, W, H / 2 + W / 2};
  Reveal(s, {box.Left, box.Top, box.Right, box.Top + Q});
  Reveal(s, {box.Left, box.Top, box.Left + P, box.Bottom});
  Reveal(s, {box.Left, box.Bottom - Q, box.Right, box.Bottom});
  Reveal(s, {box.Right - P, box.Top, box.Right, box.Bottom});
  s.RestoreFirst = false;
  EndWhen(s, P > W / 2 && Q > H / 2);
  s.ProgressX = Advance(P, s.StepX);
  s.ProgressY = Advance(Q, s.StepY);
}

void BoxOut(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, Q = s.ProgressY;
  Reveal(s, {W / 2 - P, H / 2 - Q, W / 2 + P, H / 2 + Q});
  s.RestoreFirst = false;
  EndWhen(s, P > W / 2 && Q > H / 2);
  s.ProgressX = Advance(P, s.StepX);
  s.ProgressY = Advance(Q, s.StepY);
}

// In the block transitions P and Q count blocks of sx x sy pixels.

void BlocksLeftToRight(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  const int a = s.ProgressX * sx, b = s.ProgressY * sy;
  Block(s, {a, b, a + sx, b + sy}, a + sx >= W, b + sy >= H, s.ProgressX, s.ProgressY);
}

void BlocksRightToLeft(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  const int e = W - s.ProgressX * sx, b = s.ProgressY * sy;
  Block(s, {e - sx, b, e, b + sy}, e - sx <= 0, b + sy >= H, s.ProgressX, s.ProgressY);
}

void BlocksTopToBottom(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  const int a = s.ProgressX * sx, b = s.ProgressY * sy;
  Block(s, {a, b, a + sx, b + sy}, b + sy >= H, a + sx >= W, s.ProgressY, s.ProgressX);
}

void BlocksBottomToTop(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, sx = StepOf(s.StepX), sy = StepOf(s.StepY);
  const int a = s.ProgressX * sx, f = H - s.ProgressY * sy;
  Block(s, {a, f - sy, a + sx, f}, f - sy <= 0, a + sx >= W, s.ProgressY, s.ProgressX);
}

}  // namespace effects
