#include "gfx/bitmap.h"

#include <algorithm>
#include "base/exceptions.h"

namespace gfx {

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  decltype(pixels_) resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhitePixel);
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void TBitmap::Allocate(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  pixels_ = decltype(pixels_)(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  width_ = width;
  height_ = height;
}

Pixel* TBitmap::Scanline(int y) {
  if (y < 0 || y >= height_) throw base::ERangeError("TBitmap::Scanline");
  return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
}

const Pixel* TBitmap::Scanline(int y) const { return const_cast<TBitmap*>(this)->Scanline(y); }

Pixel TBitmap::GetPixel(int x, int y) const {
  if (x < 0 || x >= width_) throw base::ERangeError("TBitmap::GetPixel");
  return Scanline(y)[x];
}

void TBitmap::SetPixel(int x, int y, Pixel p) {
  if (x < 0 || x >= width_) throw base::ERangeError("TBitmap::SetPixel");
  Scanline(y)[x] = p & kPixelMask;  // the top byte stays zero, so every raster operation sees 24 bits
}

}  // namespace gfx
