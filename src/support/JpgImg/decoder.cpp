/*
 * Decodes JPEG bytes into a bitmap under limits on size, memory and scans, and reads picture sizes
 * from headers alone. DecodeToBitmap reads the header, applies the options, refuses pictures that
 * are too large or in an unsupported colour space, then starts the library and pulls rows through
 * PictureOutput until the picture is full. The order matters: the options change the output colour
 * space and colour reduction that the later checks read. Fatal library errors surface from
 * Decompressor::Run as EJPEGException, which PictureSize turns into 0 x 0.
 */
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
  // Widened so the product cannot overflow. Both sides can pass while the product fails: 20000 x
  // 6000 is 120 megapixels.
  const long long width = cinfo.image_width, height = cinfo.image_height;
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    throw base::EJPEGException("Picture too large to decode: " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels (the limit is " +
                               std::to_string(kMaxPictureSide) + " pixels on a side and " +
                               std::to_string(kMaxPicturePixels / 1'000'000) + " megapixels)");
}

// Rounds up, so one byte over 512 MiB reads as 513 and the message never shows a need equal to the
// limit.
std::int64_t MiB(std::int64_t bytes) { return (bytes + (std::int64_t{1} << 20) - 1) >> 20; }

// The output picture, the whole-picture coefficient array a progressive or multi-scan picture
// is decoded through, and the whole output a two-pass colour reduction keeps.
std::int64_t DecodeBytes(const jpeg_decompress_struct& cinfo) {
  const std::int64_t pixels = std::int64_t{cinfo.output_width} * cinfo.output_height;
  std::int64_t bytes = pixels * static_cast<std::int64_t>(sizeof(gfx::Pixel));
  // A picture that is not progressive still needs the coefficient array when its first scan lacks
  // some components.
  if (cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components) {
    for (int c = 0; c < cinfo.num_components; ++c) {
      const jpeg_component_info& comp = cinfo.comp_info[c];
      // The array is padded to whole sampling factors: 5 blocks across with a factor of 2 count as
      // 6.
      const std::int64_t columns = (comp.width_in_blocks + comp.h_samp_factor - 1) / comp.h_samp_factor * comp.h_samp_factor;
      const std::int64_t rows = (comp.height_in_blocks + comp.v_samp_factor - 1) / comp.v_samp_factor * comp.v_samp_factor;
      bytes += columns * rows * static_cast<std::int64_t>(sizeof(JBLOCK));
    }
  }
  // Counts the components before reduction, since the kept output is not yet palette indices.
  if (cinfo.quantize_colors && cinfo.two_pass_quantize) bytes += pixels * cinfo.out_color_components;
  return bytes;
}

void CheckDecodeMemory(jpeg_decompress_struct& cinfo) {
  // Fills in the output size and component count that DecodeBytes reads; jpeg_start_decompress
  // would otherwise set them too late.
  jpeg_calc_output_dimensions(&cinfo);
  const std::int64_t bytes = DecodeBytes(cinfo);
  if (bytes > kMaxDecodeBytes)
    throw base::EJPEGException("Picture needs " + std::to_string(MiB(bytes)) + " MiB to decode, more than the " +
                               std::to_string(MiB(kMaxDecodeBytes)) + " MiB a decode may use");
  // The library's own bound, should a buffer not counted above grow past it.
  cinfo.mem->max_memory_to_use = static_cast<long>(kMaxDecodeBytes);
}

// The picture holds grey or colour pixels only; a four-colour (print) picture has no
// conversion in the decoder.
void CheckOutputColorSpace(const jpeg_decompress_struct& cinfo) {
  if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB)
    throw base::EJPEGException("Unsupported JPEG color space: only grey and colour pictures can be decoded");
}

}  // namespace

void DecodeToBitmap(base::TStream& jpeg, const TJpegOptions& options, const ProgressHandler& progress,
                    gfx::TBitmap& picture, const TDecodeControl& control) {
  // Declared first so it is destroyed last: countWork still reads its cinfo on the way out.
  Decompressor decompressor(control.Cancel, control.ScanBudget);
  jpeg_decompress_struct& cinfo = decompressor.Info();
  // Counted on every way out, also when the decode fails.
  struct CountWork {
    const jpeg_decompress_struct& cinfo;
    TDecodeWork* work;
    ~CountWork() {
      if (work) work->Scans = cinfo.input_scan_number;
    }
  } countWork{cinfo, control.Work};
  decompressor.Run([](j_decompress_ptr c) { InstallCommentHandler(*c); });
  StreamSource source(cinfo, jpeg);
  decompressor.Run([](j_decompress_ptr c) { jpeg_read_header(c, TRUE); });
  // Recorded before the checks, so a refused picture still reports its pixels.
  if (control.Work) control.Work->Pixels = std::int64_t{cinfo.image_width} * cinfo.image_height;
  ApplyOptions(cinfo, options);
  CheckPictureSize(cinfo);
  CheckOutputColorSpace(cinfo);
  UsePixelByteOrder(cinfo);
  // Last check before jpeg_start_decompress, where the library allocates its large buffers.
  decompressor.Run([](j_decompress_ptr c) { CheckDecodeMemory(*c); });

  decompressor.Run(jpeg_start_decompress);
  PictureOutput output(cinfo, picture);
  while (cinfo.output_scanline < cinfo.output_height) {
    decompressor.Run([&](j_decompress_ptr c) { output.ReadRows(c); });
    // With 100 of 400 rows done this reports 25; the last batch reports 100.
    if (progress) progress(static_cast<int>(cinfo.output_scanline * 100LL / cinfo.output_height));
  }
  decompressor.Run(jpeg_finish_decompress);
  // libjpeg carries on past damaged data with a warning, so such a picture gets here with its rows
  // written. Testing after jpeg_finish_decompress also counts warnings from the rest of the input.
  if (decompressor.Warnings() > 0) throw base::EJPEGException(std::string(base::msg::JpegWarnings));
}

}  // namespace support

namespace support {

TPictureSize PictureSize(base::TStream& jpeg) {
  try {
    Decompressor decompressor;
    jpeg_decompress_struct& cinfo = decompressor.Info();
    decompressor.Run([](j_decompress_ptr c) { InstallCommentHandler(*c); });
    StreamSource source(cinfo, jpeg);
    decompressor.Run([](j_decompress_ptr c) { jpeg_read_header(c, TRUE); });
    return {static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
  } catch (const base::EJPEGException&) {
    // Other exception types still reach the caller.
    return {};
  }
}

std::int64_t PicturePixels(base::TStream& jpeg) {
  const TPictureSize size = PictureSize(jpeg);
  return std::int64_t{size.Width} * size.Height;
}

}  // namespace support
