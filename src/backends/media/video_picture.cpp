/*
 * Scales a decoded frame to the destination's size, then pads or clips it so that its position
 * counts from the panel's origin.
 */
#include "backends/media/video_picture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/exceptions.h"
#include "platform/media.h"

namespace platform::media {

gfx::TBitmap VideoPicture(VideoDecoder& video, const gfx::TRect& d) {
  if (d.IsEmpty()) {
    gfx::TBitmap natural(video.Width(), video.Height());
    video.Picture(natural);
    return natural;
  }
  gfx::TBitmap scaled(d.Width(), d.Height());
  video.Picture(scaled);
  if (d.Left == 0 && d.Top == 0) return scaled;

  gfx::TBitmap placed(std::max(d.Right, 1), std::max(d.Bottom, 1));
  std::fill_n(placed.Bits(), std::size_t(placed.Width()) * std::size_t(placed.Height()),
              gfx::kBlackPixel);
  // A destination that starts off the panel loses its hidden part: with Left -50 and Right 30,
  // left is 0 and 30 pixels are copied from scaled column 50.
  const int left = std::max(d.Left, 0), top = std::max(d.Top, 0);
  if (d.Right <= left) return placed;
  for (int y = top; y < d.Bottom; ++y)
    std::memcpy(placed.Scanline(y) + left, scaled.Scanline(y - d.Top) + (left - d.Left),
                std::size_t(d.Right - left) * sizeof(gfx::Pixel));
  return placed;
}

}  // namespace platform::media
