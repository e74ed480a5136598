#pragma once
// How a background picture is put on the transition effect: where it stands, the steps its
// transition takes, and the colour around it; the same for the saver and for the saver maker,
// which counts the steps of a round of the slideshow.
#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/rect.h"

namespace effects {
class TBgEffect;
}

namespace saver {

// How one picture of the slideshow (or the start-up picture) is placed and brought in.
struct BgPictureRecord {
  std::int32_t Speed = 0;
  std::int32_t DisplayTime = 0;
  std::int32_t TransType = 0;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  bool Tiled = false;
  bool Moved = false;
  bool MovedHV = false;
  bool FullScreen = false;
  bool Fit = false;  // scaled to fit the screen, keeping its proportions
  gfx::TColor Color = gfx::clBlack;
  std::int32_t BlockX = 0;
  std::int32_t BlockY = 0;
};

// Sets the effect up for the picture on a screen of the size. The full-screen preference
// stretches the picture over the whole screen instead.
void PlaceBgPicture(effects::TBgEffect& effect, const BgPictureRecord& record, const gfx::TBitmap& picture,
                    int screenWidth, int screenHeight, bool stretchToScreen);

// The rectangle of the largest size with the picture's proportions that fits the screen, centred.
gfx::TRect FittedRect(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

}  // namespace saver
