#pragma once
// Where a decode's output rows go. True-colour rows come from the library in the picture's
// 32-bit layout (blue, green, red, pad: gfx/color.h) into a small row buffer that stays in the
// cache, and go on into the picture with their pad byte cleared; colour-reduced and grey rows,
// one byte a pixel, go through a row buffer and the picture's colour table.
#include <array>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "gfx/bitmap.h"

namespace support {

// Has the library write unreduced colour output in the picture's byte order. Before
// jpeg_start_decompress.
void UsePixelByteOrder(jpeg_decompress_struct& cinfo);

class PictureOutput {
public:
  // After jpeg_start_decompress: the picture gets the output's size (its pixels, kept when it
  // has that size already, are all written by ReadRows), 8 bits with a 256-entry table when
  // the output is colour-reduced or grey, else 24. The picture must outlive the output.
  PictureOutput(const jpeg_decompress_struct& cinfo, gfx::TBitmap& picture);

  // One jpeg_read_scanlines call, its rows stored from the next output row on. Runs inside
  // the decompressor's error guard, so it holds nothing that needs destroying.
  void ReadRows(j_decompress_ptr cinfo);

private:
  void StoreIndexedRows(JDIMENSION first, JDIMENSION count);
  void StoreColourRows(JDIMENSION first, JDIMENSION count);

  gfx::TBitmap& picture_;
  bool indexed_;
  bool grey_;  // unreduced grey: the table is the grey ramp
  std::vector<JSAMPROW> rows_;
  std::vector<JSAMPLE> indices_;
  std::vector<gfx::Pixel, gfx::TCacheLineAllocator<gfx::Pixel>> colours_;
  std::size_t colourStride_ = 0;
  std::array<gfx::Pixel, 256> table_{};
};

}  // namespace support
