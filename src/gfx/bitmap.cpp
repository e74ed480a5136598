/*
 * Keeps a picture's pixels either in its own vector or in foreign memory, with bits_ pointing at
 * whichever is in use. All pixel access goes through bits_, so the two kinds behave alike.
 * Copying, resizing to another size and Allocate switch a bitmap to its own storage, and each must
 * reset bits_ together with the size.
 */
#include "gfx/bitmap.h"

#include <algorithm>
#include <utility>
#include "base/exceptions.h"

namespace gfx {

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap TBitmap::Over(Pixel* pixels, int width, int height) {
  TBitmap bitmap;
  // pixels_ stays empty, which leaves the foreign memory to its owner when the bitmap goes.
  bitmap.bits_ = pixels;
  bitmap.width_ = std::max(width, 0);
  bitmap.height_ = std::max(height, 0);
  return bitmap;
}

TBitmap::TBitmap(const TBitmap& other) { *this = other; }

// Reuses the bitmap's own memory where it is large enough, so a copy into a bitmap of the same
// size allocates nothing.
TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  CanvasState = other.CanvasState;
  BitsPerPixel = other.BitsPerPixel;
  Palette = other.Palette;
  // Copies from bits_ rather than pixels_, since the source may be a bitmap made by Over, whose
  // pixels_ is empty.
  pixels_.assign(other.bits_, other.bits_ + other.PixelCount());
  bits_ = pixels_.data();
  width_ = other.width_;
  height_ = other.height_;
  return *this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this == &other) return *this;
  CanvasState = std::move(other.CanvasState);
  BitsPerPixel = other.BitsPerPixel;
  Palette = std::move(other.Palette);
  // Moving the vector keeps its buffer's address, so the pointer taken over next stays valid for
  // owned and foreign pixels alike. The source is left as an empty 0 by 0 bitmap.
  pixels_ = std::move(other.pixels_);
  bits_ = std::exchange(other.bits_, nullptr);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  return *this;
}

std::size_t TBitmap::PixelCount() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the storage too, so a bitmap made by Over goes on writing to the
  // foreign pixels.
  if (width == width_ && height == height_) return;
  // Starts all white, then takes over the shared rows: going from 4x3 to 6x2 keeps 4 pixels in
  // each of 2 rows and leaves the last 2 columns white.
  decltype(pixels_) resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhitePixel);
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(bits_ + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  pixels_ = std::move(resized);
  bits_ = pixels_.data();
  width_ = width;
  height_ = height;
}

void TBitmap::Allocate(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Built without a fill value, so the allocator leaves the pixels uninitialised. Unlike SetSize,
  // this takes new memory even when the size is unchanged.
  pixels_ = decltype(pixels_)(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  bits_ = pixels_.data();
  width_ = width;
  height_ = height;
}

Pixel* TBitmap::Scanline(int y) {
  if (y < 0 || y >= height_) throw base::ERangeError("TBitmap::Scanline");
  return bits_ + static_cast<std::ptrdiff_t>(y) * width_;
}

const Pixel* TBitmap::Scanline(int y) const { return const_cast<TBitmap*>(this)->Scanline(y); }

Pixel TBitmap::GetPixel(int x, int y) const {
  // Only x is checked here; Scanline checks y. Without this check an x past the width would read
  // from a following row.
  if (x < 0 || x >= width_) throw base::ERangeError("TBitmap::GetPixel");
  return Scanline(y)[x];
}

void TBitmap::SetPixel(int x, int y, Pixel p) {
  if (x < 0 || x >= width_) throw base::ERangeError("TBitmap::SetPixel");
  Scanline(y)[x] = p & kPixelMask;  // the top byte stays zero, so every raster operation sees 24 bits
}

}  // namespace gfx
