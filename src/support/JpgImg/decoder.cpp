#include "support/JpgImg/decoder.h"

#include <string>

#include "base/exceptions.h"
#include "support/JpgImg/decompressor.h"
#include "support/JpgImg/options.h"
#include "support/JpgImg/pictureout.h"
#include "support/JpgImg/source.h"

namespace support {
namespace {

// Pictures come from content packages: their dimensions are untrusted.
void CheckPictureSize(const jpeg_decompress_struct& cinfo) {
  const long long width = cinfo.image_width, height = cinfo.image_height;
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    throw base::EJPEGException("Picture too large to decode: " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels (the limit is " +
                               std::to_string(kMaxPictureSide) + " pixels on a side and " +
                               std::to_string(kMaxPicturePixels / 1'000'000) + " megapixels)");
}

// The picture holds grey or colour pixels only; a four-colour (print) picture has no
// conversion in the decoder.
void CheckOutputColorSpace(const jpeg_decompress_struct& cinfo) {
  if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB)
    throw base::EJPEGException("Unsupported JPEG color space: only grey and colour pictures can be decoded");
}

}  // namespace

void DecodeToBitmap(base::TStream& jpeg, const TJpegOptions& options, const ProgressHandler& progress,
                    gfx::TBitmap& picture) {
  Decompressor decompressor;
  jpeg_decompress_struct& cinfo = decompressor.Info();
  decompressor.Run([](j_decompress_ptr c) { InstallCommentHandler(*c); });
  StreamSource source(cinfo, jpeg);
  decompressor.Run([](j_decompress_ptr c) { jpeg_read_header(c, TRUE); });
  ApplyOptions(cinfo, options);
  CheckPictureSize(cinfo);
  CheckOutputColorSpace(cinfo);
  UsePixelByteOrder(cinfo);

  decompressor.Run(jpeg_start_decompress);
  PictureOutput output(cinfo, picture);
  while (cinfo.output_scanline < cinfo.output_height) {
    decompressor.Run([&](j_decompress_ptr c) { output.ReadRows(c); });
    if (progress) progress(static_cast<int>(cinfo.output_scanline * 100LL / cinfo.output_height));
  }
  decompressor.Run(jpeg_finish_decompress);
  if (decompressor.Warnings() > 0) throw base::EJPEGException(std::string(base::msg::JpegWarnings));
}

}  // namespace support
