#pragma once
// Small effects on tiny bitmaps: a picture whose every pixel differs from the old screen, the
// old screen in one colour, and helpers that run a transition and read what the screen shows.
#include <memory>

#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"

namespace effects::test {

// The old screen's colour; every picture pixel has bit 23 set and so differs from it.
inline constexpr gfx::Pixel kOld = 0x123456;
inline constexpr gfx::TColor kBackground = 0x0000FF;  // red as a TColor

inline gfx::Pixel PicturePixel(int x, int y) {
  return 0x800000 | static_cast<gfx::Pixel>((x & 0x3FF) << 10) | static_cast<gfx::Pixel>(y & 0x3FF);
}

inline gfx::TBitmap Picture(int w, int h) {
  gfx::TBitmap picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, PicturePixel(x, y));
  return picture;
}

inline void Fill(gfx::TBitmap& bitmap, gfx::Pixel pixel) {
  gfx::TCanvas canvas = bitmap.Canvas();
  canvas.Brush = gfx::TBrush{gfx::ColorFromPixel(pixel), nullptr};
  canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
}

struct Setup {
  int type;
  int w, h;           // picture
  int width, height;  // screen
  int posX = 0, posY = 0;
  int sx = 4, sy = 4;
  bool fullScreen = false;
};

// An idle effect showing the old screen, with the picture and placement of setup.
inline std::unique_ptr<TBgEffect> MakeEffect(const Setup& setup) {
  auto fx = std::make_unique<TBgEffect>(nullptr);
  fx->SetWidth(setup.width);
  fx->SetHeight(setup.height);
  Fill(fx->SavedBitmap(), kOld);
  Fill(fx->ScreenBitmap(), kOld);
  fx->Repainted();
  fx->SetEffectType(setup.type);
  fx->SetPosX(setup.posX);
  fx->SetPosY(setup.posY);
  fx->SetStepX(setup.sx);
  fx->SetStepY(setup.sy);
  fx->SetFullScreen(setup.fullScreen);
  fx->SetBgColor(kBackground);
  fx->SourceBitmap() = Picture(setup.w, setup.h);
  return fx;
}

struct Outcome {
  int calls = 0;
  int lastP = 0, lastQ = 0;  // the counters the completing call started with
  bool ended = false;
};

// Steps until Step returns false or `limit` calls were made.
inline Outcome RunSteps(TBgEffect& fx, int limit) {
  Outcome run;
  while (run.calls < limit) {
    run.lastP = fx.State().ProgressX;
    run.lastQ = fx.State().ProgressY;
    ++run.calls;
    if (!fx.Step()) {
      run.ended = true;
      break;
    }
  }
  return run;
}

}  // namespace effects::test
