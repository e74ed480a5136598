#pragma once
// A device-independent picture: width, height and 32-bit pixels (layout in color.h), rows top
// down without padding. It also remembers the bit depth and colour table it was loaded with, so
// a picture decoded to 256 colours keeps its palette.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "gfx/brush.h"
#include "gfx/color.h"
#include "gfx/rasterop.h"

namespace gfx {

class TCanvas;

// Pixel storage starts on a 64-byte boundary, so bitmaps of the same width are aligned alike
// whatever the heap hands out: block copies between buffers that are misaligned to each other
// run several times slower on some processors.
template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  TCacheLineAllocator() = default;
  template <class U>
  TCacheLineAllocator(const TCacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  // An element made without a value is left uninitialised, so a picture about to be written
  // in full is not filled first.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const TCacheLineAllocator&, const TCacheLineAllocator&) { return true; }
};

// The drawing state of a bitmap's canvas. It lives with the bitmap, so a copy mode or brush set
// through one TCanvas view is seen by the next.
struct TCanvasState {
  TRasterOp CopyMode = SRCCOPY;
  TBrush Brush;
  TPen Pen;
  TPoint PenPos;
};

class TBitmap {
public:
  TBitmap() = default;
  TBitmap(int width, int height);  // white
  // A bitmap over pixels it does not own (rows top down without padding), such as memory it
  // shares with a display server; they must outlive it. Copies of it own their pixels, and so
  // does the bitmap once it takes another size.
  static TBitmap Over(Pixel* pixels, int width, int height);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept;
  TBitmap& operator=(TBitmap&& other) noexcept;
  ~TBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Resizing keeps the pixels of the area shared with the old size; new area is white.
  // Negative sizes count as 0.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  // Gives the bitmap the size with pixels of no particular value, for a caller that writes
  // every one of them next.
  void Allocate(int width, int height);

  // Bounds-checked row access (throws base::ERangeError); inner loops walk the row pointer.
  Pixel* Scanline(int y);
  const Pixel* Scanline(int y) const;
  Pixel GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Pixel p);  // stores p without its top byte

  Pixel* Bits() { return bits_; }
  const Pixel* Bits() const { return bits_; }

  // A drawing view on this bitmap (gfx/canvas.h); its state is CanvasState.
  TCanvas Canvas();
  TCanvasState CanvasState;

  // The format the picture was loaded with: 8 (with Palette) or 24; 32 when made in memory.
  int BitsPerPixel = 32;
  std::vector<TColor> Palette;

private:
  std::size_t PixelCount() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, TCacheLineAllocator<Pixel>> pixels_;
  Pixel* bits_ = nullptr;  // pixels_'s, or the foreign pixels of Over
};

}  // namespace gfx
