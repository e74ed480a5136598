// Transitions that draw the whole new image, or whole screens, at a moving place or a growing
// scale: slides, stretches, pushes and the zoom.
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

// The image covers its rectangle whole: nothing under it needs restoring.
void DrawImage(TEffectState& s, int x, int y) {
  const gfx::TRect box{x, y, x + s.ImageBitmap.Width(), y + s.ImageBitmap.Height()};
  RestoreAround(s, box);
  CanvasWith(s.ScreenBitmap, SRCCOPY).Draw(x, y, s.ImageBitmap);
  Drew(s, box);
}

// The stretched frames accumulate: the next step draws over this one without a restore.
void StretchImage(TEffectState& s, const gfx::TRect& band) {
  RestoreNow(s);
  CanvasWith(s.ScreenBitmap, SRCCOPY).StretchDraw(band, s.ImageBitmap);
  Drew(s, band);
  s.RestoreFirst = false;
}

// The old screen at (oldX, oldY), then the new screen at (newX, newY), edge to edge.
void DrawPush(TEffectState& s, int oldX, int oldY, int newX, int newY) {
  RestoreNow(s);
  gfx::TCanvas screen = CanvasWith(s.ScreenBitmap, SRCCOPY);
  screen.Draw(oldX, oldY, s.SavedBitmap);
  screen.Draw(newX, newY, s.NewScreenBitmap);
  Drew(s, {oldX, oldY, oldX + s.SavedBitmap.Width(), oldY + s.SavedBitmap.Height()});
  Drew(s, {newX, newY, newX + s.NewScreenBitmap.Width(), newY + s.NewScreenBitmap.Height()});
  s.RestoreFirst = false;
}

}  // namespace

void SlideFromLeft(TEffectState& s) {
  const int W = s.AreaWidth, P = s.ProgressX;
  DrawImage(s, P - W, s.PosY);
  EndWhen(s, P >= s.PosX + W);
  s.ProgressX = Advance(P, s.StepX);
}

void SlideFromRight(TEffectState& s) {
  const int P = s.ProgressX;
  DrawImage(s, s.Width - P, s.PosY);
  EndWhen(s, s.Width - P <= s.PosX);
  s.ProgressX = Advance(P, s.StepX);
}

void SlideFromTop(TEffectState& s) {
  const int H = s.AreaHeight, Q = s.ProgressY;
  DrawImage(s, s.PosX, Q - H);
  EndWhen(s, Q >= s.PosY + H);
  s.ProgressY = Advance(Q, s.StepY);
}

void SlideFromBottom(TEffectState& s) {
  const int Q = s.ProgressY;
  DrawImage(s, s.PosX, s.Height - Q);
  EndWhen(s, s.Height - Q <= s.PosY);
  s.ProgressY = Advance(Q, s.StepY);
}

void StretchFromLeft(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, x = s.PosX, y = s.PosY;
  StretchImage(s, {x, y, x + P, y + H});
  EndWhen(s, P >= W);
  s.ProgressX = Advance(P, s.StepX);
}

void StretchFromRight(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, x = s.PosX, y = s.PosY;
  StretchImage(s, {x + W - P, y, x + W, y + H});
  EndWhen(s, P >= W);
  s.ProgressX = Advance(P, s.StepX);
}

void StretchFromTop(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY, x = s.PosX, y = s.PosY;
  StretchImage(s, {x, y, x + W, y + Q});
  EndWhen(s, Q >= H);
  s.ProgressY = Advance(Q, s.StepY);
}

void StretchFromBottom(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, Q = s.ProgressY, x = s.PosX, y = s.PosY;
  StretchImage(s, {x, y + H - Q, x + W, y + H});
  EndWhen(s, Q >= H);
  s.ProgressY = Advance(Q, s.StepY);
}

void PushRight(TEffectState& s) {
  const int P = s.ProgressX;
  DrawPush(s, P, 0, P - s.Width, 0);
  EndWhen(s, P >= s.Width);
  s.ProgressX = Advance(P, s.StepX);
}

void PushLeft(TEffectState& s) {
  const int P = s.ProgressX;
  DrawPush(s, -P, 0, s.Width - P, 0);
  EndWhen(s, P >= s.Width);
  s.ProgressX = Advance(P, s.StepX);
}

void PushDown(TEffectState& s) {
  const int Q = s.ProgressY;
  DrawPush(s, 0, Q, 0, Q - s.Height);
  EndWhen(s, Q >= s.Height);
  s.ProgressY = Advance(Q, s.StepY);
}

void PushUp(TEffectState& s) {
  const int Q = s.ProgressY;
  DrawPush(s, 0, -Q, 0, s.Height - Q);
  EndWhen(s, Q >= s.Height);
  s.ProgressY = Advance(Q, s.StepY);
}

void ZoomFromCentre(TEffectState& s) {
  const int W = s.AreaWidth, H = s.AreaHeight, P = s.ProgressX, Q = s.ProgressY;
  // An empty image has no proportions; its zoom ends on the first call anyway.
  const float dy = W == 0 ? 0.0f : ToSingle(static_cast<double>(H) / W * Q);
  const int left = W / 2 - P + s.PosX;
  const int right = W / 2 + P + s.PosX;
  // Each edge is truncated once, after the place is added.
  const int top = Trunc(s.PosY + (H / 2 - static_cast<double>(dy)));
  const int bottom = Trunc((H / 2 + static_cast<double>(dy)) + s.PosY);
  StretchImage(s, {left, top, right, bottom});
  EndWhen(s, left <= s.PosX);
  s.ProgressX = Advance(P, s.StepX);
  s.ProgressY = Advance(Q, s.StepY);
}

}  // namespace effects
