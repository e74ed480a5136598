/*
 * Reads and writes JPEG files through libjpeg, turning the library's fatal errors into a false
 * result. Compress and Decompress each set a jump point that ErrorExit returns to, and clean up
 * the library's state there. The two public functions own the FILE and the picture outside those
 * frames, and only they raise EPackError.
 */
#include "jpeg_file.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>

#include "items.h"

namespace saverpack {
namespace {

// The library's fatal errors come back here instead of ending the program.
struct TErrorManager {
  // Must stay the first member: ErrorExit casts the library's pointer to it back to the whole
  // struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->jump, 1); }
// Drops the library's messages, so a damaged picture prints nothing to the terminal.
void Silent(j_common_ptr) {}

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Everything setjmp's frame holds is plain data, so a jump out of the library leaks nothing
// but what jpeg_destroy_compress frees.
bool Compress(const TRgbImage& image, std::FILE* file, int quality) {
  // Zeroed, so that destroying it is harmless even if creating it fails.
  jpeg_compress_struct cinfo{};
  TErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = ErrorExit;
  // Set before the first library call that can fail; a jump lands here with a nonzero result.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(image.Width);
  cinfo.image_height = JDIMENSION(image.Height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library's row type is not const, but compressing only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(image.At(0, int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// As Compress; the pixels go into `image`, which outlives a jump. A picture with a side above
// maxSide leaves its size in `image` (and no pixels).
bool Decompress(std::FILE* file, int maxSide, TRgbImage& image) {
  jpeg_decompress_struct cinfo{};
  TErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = ErrorExit;
  errors.pub.output_message = Silent;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  // Set after the header is read, since reading it puts the library's default here.
  cinfo.out_color_space = JCS_RGB;
  if (cinfo.image_width > JDIMENSION(maxSide) || cinfo.image_height > JDIMENSION(maxSide)) {
    image.Width = int(cinfo.image_width), image.Height = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  jpeg_start_decompress(&cinfo);
  // The temporary is gone before the next library call, so no jump can skip its destructor.
  image = TRgbImage(int(cinfo.output_width), int(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.At(0, int(cinfo.output_scanline));
    // Each call moves output_scanline on, which ends the loop.
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<TRgbImage> ReadJpegFile(const std::string& path, int maxSide) {
  TFile file(std::fopen(path.c_str(), "rb"), std::fclose);
  TRgbImage image;
  if (!file || !Decompress(file.get(), maxSide, image)) return std::nullopt;
  // Success without pixels is Decompress's sign for a picture above maxSide.
  if (image.Pixels.empty())
    throw EPackError(path + " is " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                     ": too large a picture");
  return image;
}

void WriteJpegFile(const TRgbImage& image, const std::string& path, int quality) {
  TFile file(std::fopen(path.c_str(), "wb"), std::fclose);
  // The unique_ptr drops the result of fclose, so the flush is checked here, while a failed write
  // can still be reported.
  if (!file || !Compress(image, file.get(), quality) || std::fflush(file.get()) != 0)
    throw EPackError("cannot write " + path);
}

}  // namespace saverpack
