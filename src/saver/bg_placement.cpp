#include "saver/bg_placement.h"

#include <algorithm>
#include <limits>
#include <new>

#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"

namespace saver {
namespace {

constexpr int kDefaultStep = 4;

// Offsets count in units of 2 pixels from the centred position. The sum saturates at half the
// integer range, for offsets no screen could show anyway, so the effect can still add the
// picture's size (or the screen's) to the position without overflow.
int PlacedPosition(std::int32_t offset, int screen, int picture) {
  constexpr std::int64_t kFar = std::numeric_limits<int>::max() / 2;
  const std::int64_t position = 2 * std::int64_t{offset} + (screen / 2 - picture / 2);
  return static_cast<int>(std::clamp<std::int64_t>(position, -kFar, kFar));
}

// A screen-sized source: the colour, and the picture stretched into the rectangle.
void ComposeScreen(effects::TBgEffect& effect, const gfx::TBitmap& picture, const gfx::TRect& place,
                   gfx::TColor color, int screenWidth, int screenHeight) {
  effect.SetPosX(0);
  effect.SetPosY(0);
  effect.SourceBitmap().SetSize(screenWidth, screenHeight);
  gfx::TCanvas source(effect.SourceBitmap());
  source.Brush.Color = color;
  source.FillRect(gfx::Rect(0, 0, screenWidth, screenHeight));
  source.CopyMode = SRCCOPY;
  source.StretchDraw(place, picture);
}

}  // namespace

gfx::TRect FittedRect(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
  std::int64_t width = screenWidth, height = screenHeight;
  if (std::int64_t{pictureWidth} * screenHeight > std::int64_t{pictureHeight} * screenWidth)
    height = std::max<std::int64_t>(1, std::int64_t{pictureHeight} * screenWidth / pictureWidth);
  else
    width = std::max<std::int64_t>(1, std::int64_t{pictureWidth} * screenHeight / pictureHeight);
  const int left = static_cast<int>((screenWidth - width) / 2), top = static_cast<int>((screenHeight - height) / 2);
  return gfx::Rect(left, top, left + static_cast<int>(width), top + static_cast<int>(height));
}

// Under the full-screen preference the steps are reset to 4 x 4 as well, so the block size
// 0 x 0 a start-up record may have left cannot stall every later transition.
void PlaceBgPicture(effects::TBgEffect& effect, const BgPictureRecord& record, const gfx::TBitmap& picture,
                    int screenWidth, int screenHeight, bool stretchToScreen) {
  effect.SetEffectType(record.TransType);
  if (stretchToScreen) {
    effect.SetStepX(kDefaultStep);
    effect.SetStepY(kDefaultStep);
    ComposeScreen(effect, picture, gfx::Rect(0, 0, screenWidth, screenHeight), gfx::clBlack, screenWidth, screenHeight);
    return;
  }
  const bool blocks = effects::IsBlockTransition(record.TransType);
  effect.SetStepX(blocks ? record.BlockX : kDefaultStep);
  effect.SetStepY(blocks ? record.BlockY : kDefaultStep);
  effect.SetBgColor(record.Color);
  // A fitted picture comes in as one screen-sized picture on its colour, so it is neither tiled
  // nor placed by offsets; a picture that did not decode has no proportions and stays as it is.
  if (record.Fit && picture.Width() > 0 && picture.Height() > 0) {
    effect.SetTiled(false);
    effect.SetFullScreen(false);
    ComposeScreen(effect, picture, FittedRect(picture.Width(), picture.Height(), screenWidth, screenHeight),
                  record.Color, screenWidth, screenHeight);
    return;
  }
  effect.SetPosX(PlacedPosition(record.OffsetX, screenWidth, picture.Width()));
  effect.SetPosY(PlacedPosition(record.OffsetY, screenHeight, picture.Height()));
  effect.SetTiled(record.Tiled);
  effect.SetMoved(record.Moved);
  effect.SetMovedHV(record.MovedHV);
  effect.SetFullScreen(record.FullScreen);
  // The copy fails only when its memory cannot be had: the effect then keeps its last picture
  // whole (the copy is made first and moved in) and the slideshow goes on with it rather than
  // ending the saver.
  try {
    gfx::TBitmap copy = picture;
    effect.SourceBitmap() = std::move(copy);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace saver
