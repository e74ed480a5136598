#pragma once
// Test fixtures: JPEG bytes encoded at run time from a bitmap or a generated pattern, with
// options for the shapes of input the decoder has to cope with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/streams.h"
#include "gfx/bitmap.h"

namespace testhelpers {

using Bytes = std::vector<std::uint8_t>;

struct JpegOptions {
  int quality = 90;
  bool grey = false;                  // one grey component instead of YCbCr
  bool cmyk = false;                  // four print components (inverted red, green, blue; no black)
  bool progressive = false;
  bool arithmetic = false;            // arithmetic entropy coding instead of Huffman tables
  // With grey: a progressive scan script sending every AC coefficient in a band of its own,
  // bit by bit from this bit down (63 x (bits + 1) scans after the DC scan); 0 = unused.
  int singleCoefficientBits = 0;
  std::vector<std::string> comments;  // a comment marker each, after the JFIF header
  // JFIF density: unit 0 = aspect ratio only, 1 = dots per inch, 2 = dots per centimetre.
  int densityUnit = 0;
  int xDensity = 1;
  int yDensity = 1;
  std::optional<std::size_t> truncateTo;  // keep only this many bytes of the result
};

// Encodes the picture's pixels (grey output takes the encoder's luminance of each pixel).
Bytes EncodeJpeg(const gfx::TBitmap& picture, const JpegOptions& options = {});

// A picture with sharp edges: coloured quadrants, a diagonal band and a 1-pixel grid.
gfx::TBitmap PatternBitmap(int width, int height);
// A picture with the statistics of a photograph: smooth gradients, soft blobs and fine noise,
// the same for the same seed.
gfx::TBitmap PhotoLikeBitmap(int width, int height, std::uint32_t seed = 1);
// One colour everywhere.
gfx::TBitmap SolidBitmap(int width, int height, gfx::Pixel pixel);

// The bytes in a memory stream, positioned at its start.
base::TMemoryStream MemoryStreamOf(const Bytes& bytes);

// Where the first marker 0xFF <code> is, or npos.
std::size_t FindMarker(const Bytes& bytes, std::uint8_t code);

// Rewrites the dimensions in the frame header, so small bytes can claim a huge picture.
void SetFrameSize(Bytes& bytes, int width, int height);

}  // namespace testhelpers
