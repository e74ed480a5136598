#include "support/JpgImg/pictureout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Four pixels in the vector unit. Every function that takes or returns one is internal to this
// file, so the calling convention GCC warns about on targets without SSE2 is the same at both
// ends of every call.
using TQuad = gfx::Pixel __attribute__((vector_size(16)));
#pragma GCC diagnostic ignored "-Wpsabi"

// The picture is written once and not read back here, so its rows are stored past the cache
// where the processor can, as the library's own vector code does into aligned rows: a store
// that misses the cache then costs no read of the line it fills. out is 16-byte aligned.
void StreamQuad(gfx::Pixel* out, TQuad quad) {
#if defined(__SSE2__)
  _mm_stream_si128(reinterpret_cast<__m128i*>(out), reinterpret_cast<__m128i>(quad));
#else
  std::memcpy(out, &quad, sizeof quad);
#endif
}

// Makes the streamed stores seen before any store that follows, such as the one that hands
// the picture to another thread.
void EndStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Writes pixel(x) for x < width to out; streamQuad(x, at) streams pixels x to x + 3 to at.
template <class PixelAt, class QuadStreamer>
void StreamRow(gfx::Pixel* out, int width, PixelAt pixel, QuadStreamer streamQuad) {
  int x = 0;
  for (; x < width && reinterpret_cast<std::uintptr_t>(out + x) % sizeof(TQuad) != 0; ++x) out[x] = pixel(x);
  for (; x + 4 <= width; x += 4) streamQuad(x, out + x);
  for (; x < width; ++x) out[x] = pixel(x);
}

// The library's vector code writes rows that start on a 32-byte boundary past the cache, so
// reading them back to clear the pad bytes would wait for memory. The output is decoded
// through a row buffer whose rows start one pixel past a boundary, and keep that offset from
// row to row: the library writes it through the cache, and the rows are streamed on into the
// picture with their pad bytes cleared.
constexpr std::size_t kRowAlignment = 8;  // pixels

}  // namespace

void UsePixelByteOrder(jpeg_decompress_struct& cinfo) {
  if (!cinfo.quantize_colors && cinfo.out_color_space == JCS_RGB) cinfo.out_color_space = JCS_EXT_BGRX;
}

PictureOutput::PictureOutput(const jpeg_decompress_struct& cinfo, gfx::TBitmap& picture)
    : picture_(picture), indexed_(IsIndexed(cinfo)), grey_(indexed_ && !cinfo.quantize_colors) {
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
  const JDIMENSION count = jpeg_read_scanlines(cinfo, rows_.data(), std::min<JDIMENSION>(left, rows_.size()));
  if (indexed_)
    StoreIndexedRows(first, count);
  else
    StoreColourRows(first, count);
  EndStreaming();
}

// Unreduced grey levels need no table: level * 0x010101 is the grey pixel.
void PictureOutput::StoreIndexedRows(JDIMENSION first, JDIMENSION count) {
  using TLevels = JSAMPLE __attribute__((vector_size(4)));
  for (JDIMENSION i = 0; i < count; ++i) {
    const JSAMPLE* indices = rows_[i];
    gfx::Pixel* out = picture_.Scanline(static_cast<int>(first + i));
    if (!grey_) {
      for (int x = 0; x < picture_.Width(); ++x) out[x] = table_[indices[x]];
      continue;
    }
    StreamRow(out, picture_.Width(), [&](int x) { return indices[x] * 0x010101u; }, [&](int x, gfx::Pixel* at) {
      TLevels levels;
      std::memcpy(&levels, indices + x, sizeof levels);
      const TQuad quad = __builtin_convertvector(levels, TQuad);
      StreamQuad(at, quad | quad << 8 | quad << 16);
    });
  }
}

// The library fills the fourth byte of each pixel; pixels keep it zero.
void PictureOutput::StoreColourRows(JDIMENSION first, JDIMENSION count) {
  for (JDIMENSION i = 0; i < count; ++i) {
    const gfx::Pixel* in = colours_.data() + 1 + colourStride_ * i;
    StreamRow(picture_.Scanline(static_cast<int>(first + i)), picture_.Width(),
              [&](int x) { return in[x] & gfx::kPixelMask; }, [&](int x, gfx::Pixel* at) {
                TQuad pixels;
                std::memcpy(&pixels, in + x, sizeof pixels);
                StreamQuad(at, pixels & gfx::kPixelMask);
              });
  }
}

}  // namespace support
