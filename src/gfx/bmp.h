#pragma once
// BMP images: a 14-byte file header, a 40-byte information header, an optional colour table
// and uncompressed rows, each padded to a multiple of 4 bytes. 8-bit images with a colour table
// and 24-bit images are read and written; a loaded bitmap keeps its bit depth and table.
#include <cstdint>
#include <vector>

#include "base/exceptions.h"
#include "base/streams.h"
#include "gfx/bitmap.h"

namespace gfx {

class EInvalidGraphic : public base::Exception {
public:
  using base::Exception::Exception;
};

inline constexpr int kBmpFileHeaderSize = 14;
inline constexpr int kBmpInfoHeaderSize = 40;

// What the headers say about an image.
struct TBmpInfo {
  int Width = 0;
  int Height = 0;  // the picture's height; rows are stored bottom up
  int BitsPerPixel = 24;
  int XPelsPerMeter = 0;
  int YPelsPerMeter = 0;
  std::vector<TColor> Palette;  // the colour table, one entry per table slot
};

// Bytes of one stored row: the pixels' bytes padded with zeros to a multiple of 4.
std::int64_t BmpRowStride(int width, int bitsPerPixel);
// Offset of the pixel data from the file's start: both headers and the colour table.
std::int64_t BmpPixelOffset(const TBmpInfo& info);
std::int64_t BmpFileSize(const TBmpInfo& info);

// Writes both headers and the colour table; the rows follow, bottom row first.
void WriteBmpHeader(base::TStream& stream, const TBmpInfo& info);

// Reads an image from the stream's position into the bitmap, which takes its size, bit depth
// and colour table. A header the reader cannot take, or rows the stream does not hold, raise
// EInvalidGraphic before anything is allocated or the bitmap is touched; a stream that ends
// inside the headers raises "Stream read error".
void ReadBmp(base::TStream& stream, TBitmap& bitmap, TBmpInfo* info = nullptr);

// Writes the bitmap as it was loaded: 8 bits per pixel with its colour table (each pixel takes
// the nearest table colour), else 24 bits per pixel.
void WriteBmp(const TBitmap& bitmap, base::TStream& stream);

}  // namespace gfx
