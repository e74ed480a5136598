// What the transitions change on ScreenBitmap, recorded as they draw, so the owner repaints and
// shows only that, and a restore or a save copies only where the screen and the saved screen
// may differ.
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

gfx::TRect BoundsOf(const gfx::TBitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

gfx::TRect OnScreen(const TEffectState& s, const gfx::TRect& rect) {
  return gfx::Intersect(gfx::Normalized(rect), BoundsOf(s.ScreenBitmap));
}

void Changed(TEffectState& s, const gfx::TRect& onScreen) {
  s.Changed.Add(onScreen);
  s.Unsaved = gfx::Union(s.Unsaved, onScreen);
}

}  // namespace

void Drew(TEffectState& s, const gfx::TRect& rect) {
  const gfx::TRect onScreen = OnScreen(s, rect);
  if (onScreen.IsEmpty()) return;
  Changed(s, onScreen);
  s.Revealed = gfx::LargestPartOutside(s.Revealed, onScreen);
}

void Reveal(TEffectState& s, const gfx::TRect& r) {
  const gfx::TRect place{r.Left + s.PosX, r.Top + s.PosY, r.Right + s.PosX, r.Bottom + s.PosY};
  CanvasWith(s.ScreenBitmap, gfx::SRCCOPY).CopyRect(place, s.ImageBitmap, r);
  // Only pixels with a source pixel are written: the part of r inside the image.
  const gfx::TRect inImage = gfx::Intersect(gfx::Normalized(r), BoundsOf(s.ImageBitmap));
  const gfx::TRect revealed =
      OnScreen(s, {inImage.Left + s.PosX, inImage.Top + s.PosY, inImage.Right + s.PosX, inImage.Bottom + s.PosY});
  if (revealed.IsEmpty()) return;
  Changed(s, revealed);
  const gfx::TPoint at{s.PosX, s.PosY};
  // The revealed part stays one rectangle: the larger of the old one and the new one, both
  // holding the image at the same place.
  if (at != s.RevealedAt || gfx::AreaOf(revealed) >= gfx::AreaOf(s.Revealed)) s.Revealed = revealed;
  s.RevealedAt = at;
}

}  // namespace effects
