#pragma once
// The BMP image a decode produces: libjpeg writes its output rows straight into the image's
// pixel area, bottom row first, each row padded to a multiple of 4 bytes.
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "base/streams.h"
#include "gfx/bmp.h"

namespace support {

// The headers for the decompressor's output, valid after jpeg_start_decompress: 8 bits per
// pixel with a 256-entry table when the output is colour-reduced or grey, else 24.
gfx::TBmpInfo BmpInfoFor(const jpeg_decompress_struct& cinfo);

// Has the library write unreduced colour output in the BMP's blue, green, red order.
void UseBmpByteOrder(jpeg_decompress_struct& cinfo);

class BmpImage {
public:
  explicit BmpImage(const jpeg_decompress_struct& cinfo);

  // Where output rows first, first + 1, ... go.
  JSAMPARRAY Rows(JDIMENSION first) { return &rows_[first]; }

  base::TMemoryStream& Stream() { return stream_; }

private:
  gfx::TBmpInfo info_;
  base::TMemoryStream stream_;
  std::vector<JSAMPROW> rows_;
};

}  // namespace support
