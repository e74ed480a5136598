// The frame compositor: the background and the logos composed off screen, then shown at once,
// so the window never shows half a frame. Only what changed since the last frame is composed
// and shown: the background's changed parts and the old and new boxes of every logo that moved
// or changed and of the video window (whose new picture, where it waits for a frame, is a
// change too); the pixels are those of a whole composition, and a frame in which nothing
// changed shows nothing. A frame allocates nothing. While no transition runs and no logo or
// video is shown, the frame timer stops until the next transition starts.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "overlays/logo.h"
#include "platform/window.h"
#include "saver/f_saver.h"

namespace saver {
namespace {

// Held inside the int range: a logo may stand far outside the screen.
gfx::TRect BoxAt(int x, int y, const gfx::TBitmap& bitmap) {
  const auto end = [](int start, int size) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{start} + size, std::numeric_limits<int>::max()));
  };
  return {x, y, end(x, bitmap.Width()), end(y, bitmap.Height())};
}

// Where the logo draws, at (x, y): its picture, and with a mask the mask's box too.
gfx::TRect LogoBox(overlays::TLogo& logo, int x, int y) {
  const gfx::TRect picture = BoxAt(x, y, logo.PictureEffect->ScreenBitmap());
  return logo.LogoMaskEnabled ? gfx::Union(picture, BoxAt(x, y, logo.MaskEffect->ScreenBitmap())) : picture;
}

// Combines the part of bitmap (drawn at (x, y)) that falls into area with the frame.
void DrawInto(gfx::TCanvas& frame, const gfx::TRect& area, int x, int y, const gfx::TBitmap& bitmap) {
  const gfx::TRect part = gfx::Intersect(area, BoxAt(x, y, bitmap));
  if (part.IsEmpty()) return;
  frame.CopyRect(part, bitmap, {part.Left - x, part.Top - y, part.Right - x, part.Bottom - y});
}

// A masked logo: the mask (black where the logo goes) blackens its shape, the picture (black
// elsewhere) fills it, and the background shows around it.
void DrawLogo(gfx::TCanvas& frame, const gfx::TRect& area, overlays::TLogo& logo, int x, int y) {
  if (logo.LogoMaskEnabled) {
    frame.CopyMode = SRCAND;
    DrawInto(frame, area, x, y, logo.MaskEffect->ScreenBitmap());
    frame.CopyMode = SRCPAINT;
    DrawInto(frame, area, x, y, logo.PictureEffect->ScreenBitmap());
  } else {
    frame.CopyMode = SRCCOPY;
    DrawInto(frame, area, x, y, logo.PictureEffect->ScreenBitmap());
  }
}

// A box that moved or whose pixels changed: both its old and its new place on the screen are
// repainted.
void Moved(gfx::TDamage& damage, gfx::TRect& shown, const gfx::TRect& now, const gfx::TRect& screen,
           bool changed) {
  gfx::TRect onScreen = gfx::Intersect(now, screen);
  if (onScreen.IsEmpty()) onScreen = {};
  if (onScreen == shown && !changed) return;
  damage.Add(shown);
  damage.Add(onScreen);
  shown = onScreen;
}

}  // namespace

void TSaverForm::FrameTimerTimer(base::TObject*) {
  const gfx::TDamage damage = FrameDamage();
  if (damage.Empty()) {
    // Nothing changed, and nothing will until a transition starts: the frames rest.
    if (!FramesMayChange()) FrameTimer->SetEnabled(false);
    return;
  }
  if (BackgroundIsFrame()) return ShowOnScreen(BgEffect->ScreenBitmap(), damage.Rects());
  ComposeFrame(damage);
  ShowOnScreen(FrameBitmap, damage.Rects());
}

gfx::TDamage TSaverForm::FrameDamage() {
  const gfx::TRect screen{0, 0, ScreenWidth, ScreenHeight};
  gfx::TDamage damage = BgEffect->TakeDamage();
  if (ImageScr)
    for (int i = 0; i < NumberOfLogos; ++i) {
      if (!Logos[i]) continue;
      overlays::TLogo& logo = *Logos[i];
      const bool pictureChanged = !logo.PictureEffect->TakeDamage().Empty();
      const bool maskChanged = !logo.MaskEffect->TakeDamage().Empty();
      Moved(damage, Shown.LogoBoxes[i], LogoBox(logo, logo.X, logo.Y), screen, pictureChanged || maskChanged);
    }
  platform::Panel& video = Window().VideoPanel();
  Moved(damage, Shown.VideoBox, video.Visible() ? video.Bounds() : gfx::TRect{}, screen,
        video.TakeWaitingPicture());

  // The first frame, a frame after the window took another size, and every frame with damage
  // tracking off are whole.
  const bool sameWindow = Shown.WindowWidth == Window().Width() && Shown.WindowHeight == Window().Height();
  if (!Shown.Whole || !sameWindow || !gfx::DamageTracking()) {
    damage.Clear();
    damage.Add(screen);
    Shown.Whole = true;
    Shown.WindowWidth = Window().Width();
    Shown.WindowHeight = Window().Height();
  }
  return damage;
}

void TSaverForm::ComposeFrame(const gfx::TDamage& damage) {
  gfx::TCanvas frame(FrameBitmap);
  for (const gfx::TRect& area : damage.Rects()) {
    frame.CopyMode = SRCCOPY;
    frame.CopyRect(area, BgEffect->ScreenBitmap(), area);
    if (!ImageScr) continue;
    for (int i = 0; i < NumberOfLogos; ++i)
      if (Logos[i]) DrawLogo(frame, area, *Logos[i], Logos[i]->X, Logos[i]->Y);
  }
}

bool TSaverForm::FramesMayChange() const {
  return BgStepTimer->Enabled() || (ImageScr && NumberOfLogos > 0) || VideoScr;
}

void TSaverForm::WakeFrames() {
  if (FramesStarted) FrameTimer->SetEnabled(true);
}

bool TSaverForm::BackgroundIsFrame() const {
  return gfx::DamageTracking() && (!ImageScr || NumberOfLogos == 0) && !VideoScr;
}

}  // namespace saver
