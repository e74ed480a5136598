#include "jpeg_file.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "items.h"

namespace saverpack {
namespace {

// The library's fatal errors come back here instead of ending the program.
struct TErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->jump, 1); }

// Everything setjmp's frame holds is plain data, so a jump out of the library leaks nothing
// but what jpeg_destroy_compress frees.
bool Compress(const TRgbImage& image, std::FILE* file, int quality) {
  jpeg_compress_struct cinfo{};
  TErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = ErrorExit;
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
    JSAMPROW row = const_cast<JSAMPROW>(image.At(0, int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

void WriteJpegFile(const TRgbImage& image, const std::string& path, int quality) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || !Compress(image, file.get(), quality) || std::fflush(file.get()) != 0)
    throw EPackError("cannot write " + path);
}

}  // namespace saverpack
