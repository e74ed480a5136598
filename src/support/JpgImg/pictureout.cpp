#include "support/JpgImg/pictureout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace support {
namespace {

constexpr int kTableEntries = 256;

gfx::TColor Grey(int level) { return static_cast<gfx::TColor>(level * 0x010101); }

bool IsIndexed(const jpeg_decompress_struct& cinfo) {
  return cinfo.quantize_colors || cinfo.out_color_components == 1;
}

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

// The library fills the fourth byte of each pixel; pixels keep it zero. Blocks of a fixed
// length let the compiler use vector instructions even where it vectorises only such loops.
void CopyClearingPadBytes(gfx::Pixel* out, const gfx::Pixel* in, int width) {
  constexpr int kBlock = 16;
  int x = 0;
  for (; x + kBlock <= width; x += kBlock)
    for (int i = 0; i < kBlock; ++i) out[x + i] = in[x + i] & gfx::kPixelMask;
  for (; x < width; ++x) out[x] = in[x] & gfx::kPixelMask;
}

// The library's vector code writes rows that start on a 32-byte boundary past the cache, so
// reading them back to clear the pad bytes waits for memory. A picture that fits in the cache
// is decoded through a row buffer whose rows start one pixel past a boundary, and keep that
// offset from row to row; a larger one straight into its own rows, where streaming past the
// cache saves as much as the pass back costs.
constexpr std::size_t kRowAlignment = 8;  // pixels
constexpr std::int64_t kBufferedPictureBytes = std::int64_t{4} << 20;

}  // namespace

void UsePixelByteOrder(jpeg_decompress_struct& cinfo) {
  if (!cinfo.quantize_colors && cinfo.out_color_space == JCS_RGB) cinfo.out_color_space = JCS_EXT_BGRX;
}

PictureOutput::PictureOutput(const jpeg_decompress_struct& cinfo, gfx::TBitmap& picture)
    : picture_(picture), indexed_(IsIndexed(cinfo)),
      inPlace_(!indexed_ && std::int64_t{cinfo.output_width} * cinfo.output_height * 4 > kBufferedPictureBytes) {
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  if (picture_.Width() != width || picture_.Height() != height) picture_.Allocate(width, height);
  picture_.BitsPerPixel = indexed_ ? 8 : 24;
  picture_.Palette.clear();
  // Room for what one read returns at most, a row of iMCUs, so the rows come in the same
  // batches as into a whole picture.
  const int batch = std::max({cinfo.rec_outbuf_height, cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size, 1});
  const std::size_t rowLength = static_cast<std::size_t>(width);
  if (indexed_) {
    picture_.Palette = ColorTable(cinfo);
    std::transform(picture_.Palette.begin(), picture_.Palette.end(), table_.begin(), gfx::PixelFromColor);
    indices_.resize(rowLength * static_cast<std::size_t>(batch));
    for (int i = 0; i < batch; ++i) rows_.push_back(indices_.data() + rowLength * i);
  } else if (inPlace_) {
    for (int y = 0; y < height; ++y) rows_.push_back(reinterpret_cast<JSAMPROW>(picture_.Scanline(y)));
  } else {
    colourStride_ = (rowLength + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    colours_.resize(colourStride_ * static_cast<std::size_t>(batch) + 1);
    for (int i = 0; i < batch; ++i)
      rows_.push_back(reinterpret_cast<JSAMPROW>(colours_.data() + 1 + colourStride_ * static_cast<std::size_t>(i)));
  }
}

void PictureOutput::ReadRows(j_decompress_ptr cinfo) {
  const JDIMENSION first = cinfo->output_scanline;
  const JDIMENSION left = cinfo->output_height - first;
  if (inPlace_) {
    const JDIMENSION count = jpeg_read_scanlines(cinfo, &rows_[first], left);
    for (JDIMENSION y = first; y < first + count; ++y) {
      gfx::Pixel* row = picture_.Scanline(static_cast<int>(y));
      CopyClearingPadBytes(row, row, picture_.Width());
    }
    return;
  }
  const JDIMENSION count = jpeg_read_scanlines(cinfo, rows_.data(), std::min<JDIMENSION>(left, rows_.size()));
  if (indexed_)
    StoreIndexedRows(first, count);
  else
    StoreColourRows(first, count);
}

void PictureOutput::StoreIndexedRows(JDIMENSION first, JDIMENSION count) {
  const int width = picture_.Width();
  for (JDIMENSION i = 0; i < count; ++i) {
    const JSAMPLE* indices = rows_[i];
    gfx::Pixel* out = picture_.Scanline(static_cast<int>(first + i));
    for (int x = 0; x < width; ++x) out[x] = table_[indices[x]];
  }
}

void PictureOutput::StoreColourRows(JDIMENSION first, JDIMENSION count) {
  for (JDIMENSION i = 0; i < count; ++i)
    CopyClearingPadBytes(picture_.Scanline(static_cast<int>(first + i)), colours_.data() + 1 + colourStride_ * i,
                         picture_.Width());
}

}  // namespace support
