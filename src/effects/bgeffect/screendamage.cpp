// What the transitions change on ScreenBitmap, recorded as they draw, so the owner repaints and
// shows only that, and a restore or a save copies only where the screen and the saved screen
// may differ. A restore waits for the routine's first drawing, and a reveal leaves alone what
// already shows the image at its place: a wipe's frame writes its new strip and nothing else.
#include "effects/bgeffect/transitions.h"

namespace effects {

namespace {

gfx::TRect BoundsOf(const gfx::TBitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

gfx::TRect OnScreen(const TEffectState& s, const gfx::TRect& rect) {
  return gfx::Intersect(gfx::Normalized(rect), BoundsOf(s.ScreenBitmap));
}

gfx::TRect Moved(const gfx::TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

void Changed(TEffectState& s, const gfx::TRect& onScreen) {
  s.Changed.Add(onScreen);
  s.Unsaved = gfx::Union(s.Unsaved, onScreen);
}

}  // namespace

void RestoreNow(TEffectState& s) { RestoreAround(s, {}); }

void RestoreAround(TEffectState& s, const gfx::TRect& covered) {
  if (!s.RestorePending) return;
  s.RestorePending = false;
  gfx::TCanvas screen = CanvasWith(s.ScreenBitmap, SRCCOPY);
  for (const gfx::TRect& piece : gfx::PiecesOutside(s.Unsaved, covered)) {
    if (piece.IsEmpty()) continue;
    screen.CopyRect(piece, s.SavedBitmap, piece);
    s.Changed.Add(piece);
    s.LastMask.Shown = false;
  }
  // Only the covered part may still differ from the saved screen, or still show the image.
  if (!gfx::Intersect(s.Revealed, s.Unsaved).IsEmpty()) s.Revealed = gfx::Intersect(s.Revealed, covered);
  s.Unsaved = gfx::Intersect(s.Unsaved, covered);
  if (s.Unsaved.IsEmpty()) s.Unsaved = {};
  if (s.Revealed.IsEmpty()) s.Revealed = {};
}

void Drew(TEffectState& s, const gfx::TRect& rect) {
  const gfx::TRect onScreen = OnScreen(s, rect);
  if (onScreen.IsEmpty()) return;
  Changed(s, onScreen);
  s.Revealed = gfx::LargestPartOutside(s.Revealed, onScreen);
}

void Reveal(TEffectState& s, const gfx::TRect& r) {
  // Only pixels with a source pixel are written: the part of r inside the image.
  const gfx::TRect inImage = gfx::Intersect(gfx::Normalized(r), BoundsOf(s.ImageBitmap));
  const gfx::TRect place = OnScreen(s, Moved(inImage, s.PosX, s.PosY));
  RestoreAround(s, place);
  if (place.IsEmpty()) return;
  const gfx::TPoint at{s.PosX, s.PosY};
  // Whole frames write every reveal whole, as before damage was tracked.
  if (at != s.RevealedAt || !gfx::DamageTracking()) s.Revealed = {};
  gfx::TCanvas screen = CanvasWith(s.ScreenBitmap, SRCCOPY);
  for (const gfx::TRect& piece : gfx::PiecesOutside(place, s.Revealed)) {
    if (piece.IsEmpty()) continue;
    screen.CopyRect(piece, s.ImageBitmap, Moved(piece, -s.PosX, -s.PosY));
    s.Changed.Add(piece);
  }
  s.Unsaved = gfx::Union(s.Unsaved, place);
  // The revealed part stays one rectangle: the larger of the old one and the new one, both
  // holding the image at the same place.
  if (gfx::AreaOf(place) >= gfx::AreaOf(s.Revealed)) s.Revealed = place;
  s.RevealedAt = at;
}

}  // namespace effects
