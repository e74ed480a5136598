/*
 * Translates the picture control's options into libjpeg decompression fields. ApplyOptions sets
 * the colour count, DCT method and dither first, lets fast processing override them, and applies
 * the grey, smoothing and one-pass switches last.
 */
#include "support/JpgImg/options.h"

namespace support {
namespace {

void ApplyNumOfColors(jpeg_decompress_struct& cinfo, TNumOfColors colors) {
  // Reading the header leaves quantize_colors off, so true colour needs no change.
  if (colors == TNumOfColors::TrueColor) return;
  cinfo.quantize_colors = TRUE;
  cinfo.desired_number_of_colors = colors == TNumOfColors::_16 ? 16 : 256;
}

J_DCT_METHOD DctMethod(TDCTMethod method) {
  switch (method) {
    case TDCTMethod::FastInteg: return JDCT_IFAST;
    case TDCTMethod::FloatingPoint: return JDCT_FLOAT;
    case TDCTMethod::Integ: break;
  }
  return JDCT_ISLOW;
}

J_DITHER_MODE DitherMode(TDither dither) {
  switch (dither) {
    case TDither::None: return JDITHER_NONE;
    case TDither::Ordered: return JDITHER_ORDERED;
    case TDither::FS: break;
  }
  return JDITHER_FS;
}

void ApplyFastProcessing(jpeg_decompress_struct& cinfo) {
  cinfo.two_pass_quantize = FALSE;
  cinfo.dither_mode = JDITHER_ORDERED;
  // A reduction to 16 or 256 colours chosen earlier keeps its count.
  if (!cinfo.quantize_colors) cinfo.desired_number_of_colors = 216;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
}

}  // namespace

void ApplyOptions(jpeg_decompress_struct& cinfo, const TJpegOptions& options) {
  ApplyNumOfColors(cinfo, options.NumOfColors);
  cinfo.dct_method = DctMethod(options.DCTMethod);
  cinfo.dither_mode = DitherMode(options.Dither);
  // Has to follow the two lines above, because it replaces both the DCT method and the dither.
  if (options.FastProcessing) ApplyFastProcessing(cinfo);
  if (options.GrayScale) cinfo.out_color_space = JCS_GRAYSCALE;
  if (options.NoSmooth) cinfo.do_fancy_upsampling = FALSE;
  if (options.OnePass) cinfo.two_pass_quantize = FALSE;
}

}  // namespace support
