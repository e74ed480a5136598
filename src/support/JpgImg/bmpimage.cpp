/*
 * Lays out an in-memory BMP for a libjpeg decode and gives the library pointers into it.
 * BmpInfoFor derives size, depth, palette and resolution from the decompressor; the BmpImage
 * constructor sizes the stream from that, writes the header and builds one pointer per row.
 * UseBmpByteOrder has to run before jpeg_start_decompress, since it changes the output colour
 * space, while the image is built after it, when the output size and colour map exist.
 */
#include "support/JpgImg/bmpimage.h"

namespace support {
namespace {

constexpr int kTableEntries = 256;
constexpr int kDotsPerCentimetre = 2;

// The multiplication copies the level into all three channels: 0x80 becomes 0x808080.
gfx::TColor Grey(int level) { return static_cast<gfx::TColor>(level * 0x010101); }

// The colour-reduced palette followed by black, or a grey ramp for unreduced grey output.
std::vector<gfx::TColor> ColorTable(const jpeg_decompress_struct& cinfo) {
  std::vector<gfx::TColor> table(kTableEntries, gfx::clBlack);
  if (!cinfo.quantize_colors) {
    for (int i = 0; i < kTableEntries; ++i) table[static_cast<std::size_t>(i)] = Grey(i);
    return table;
  }
  for (int i = 0; i < cinfo.actual_number_of_colors && i < kTableEntries; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (cinfo.out_color_components == 1) {
      table[at] = Grey(cinfo.colormap[0][i]);
    } else {
      table[at] = static_cast<gfx::TColor>(cinfo.colormap[0][i] | (cinfo.colormap[1][i] << 8) |
                                           (cinfo.colormap[2][i] << 16));
    }
  }
  return table;
}

int PelsPerMeter(const jpeg_decompress_struct& cinfo, UINT16 density) {
  // Dots per centimetre times 100 are dots per metre, so 118 becomes 11800; any other unit gives
  // 0.
  return cinfo.density_unit == kDotsPerCentimetre ? density * 100 : 0;
}

}  // namespace

gfx::TBmpInfo BmpInfoFor(const jpeg_decompress_struct& cinfo) {
  gfx::TBmpInfo info;
  info.Width = static_cast<int>(cinfo.output_width);
  info.Height = static_cast<int>(cinfo.output_height);
  const bool indexed = cinfo.quantize_colors || cinfo.out_color_components == 1;
  info.BitsPerPixel = indexed ? 8 : 24;
  if (indexed) info.Palette = ColorTable(cinfo);
  info.XPelsPerMeter = PelsPerMeter(cinfo, cinfo.X_density);
  info.YPelsPerMeter = PelsPerMeter(cinfo, cinfo.Y_density);
  return info;
}

void UseBmpByteOrder(jpeg_decompress_struct& cinfo) {
  if (!cinfo.quantize_colors && cinfo.out_color_space == JCS_RGB) cinfo.out_color_space = JCS_EXT_BGR;
}

BmpImage::BmpImage(const jpeg_decompress_struct& cinfo) : info_(BmpInfoFor(cinfo)) {
  stream_.SetSize(gfx::BmpFileSize(info_));
  gfx::WriteBmpHeader(stream_, info_);
  stream_.SetPosition(0);
  const std::int64_t stride = gfx::BmpRowStride(info_.Width, info_.BitsPerPixel);
  // Taken after SetSize, because the row pointers must point into the buffer at its final size.
  JSAMPLE* bottom = stream_.Memory() + gfx::BmpPixelOffset(info_);
  rows_.resize(static_cast<std::size_t>(info_.Height));
  // Row 0 gets the highest address: with a height of 3, rows 0, 1 and 2 start 2, 1 and 0 strides
  // into the pixel area.
  for (int y = 0; y < info_.Height; ++y)
    rows_[static_cast<std::size_t>(y)] = bottom + stride * (info_.Height - 1 - y);
}

}  // namespace support
