// The frame compositor: the background and the logos composed off screen, then shown in one
// piece, so the window never shows half a frame. A frame allocates nothing.
#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "overlays/logo.h"
#include "saver/f_saver.h"

namespace saver {
namespace {

// A masked logo: the mask (black where the logo goes) blackens its shape, the picture (black
// elsewhere) fills it, and the background shows around it.
void DrawLogo(gfx::TCanvas& frame, overlays::TLogo& logo) {
  const int x = logo.X;
  const int y = logo.Y;
  if (logo.LogoMaskEnabled) {
    frame.CopyMode = SRCAND;
    frame.Draw(x, y, logo.MaskEffect->ScreenBitmap());
    frame.CopyMode = SRCPAINT;
    frame.Draw(x, y, logo.PictureEffect->ScreenBitmap());
  } else {
    frame.CopyMode = SRCCOPY;
    frame.Draw(x, y, logo.PictureEffect->ScreenBitmap());
  }
}

}  // namespace

void TSaverForm::FrameTimerTimer(base::TObject*) {
  gfx::TCanvas frame(FrameBitmap);
  frame.CopyMode = SRCCOPY;
  frame.Draw(0, 0, BgEffect->ScreenBitmap());
  if (ImageScr)
    for (int i = 0; i < NumberOfLogos; ++i)
      if (Logos[i]) DrawLogo(frame, *Logos[i]);
  ShowOnScreen(FrameBitmap);
}

}  // namespace saver
