/*
 * Writes bitmaps as 24-bit PNG files and reads PNG files back into bitmaps, with libpng doing the
 * coding. Writing uses the row interface with its setjmp error handling, kept apart in WriteRows,
 * while reading uses the simplified png_image interface, which reports errors by return value.
 * Both turn failures into exceptions.
 */
#include "backends/sim/png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/exceptions.h"

namespace platform::sim {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Everything libpng touches lives in C structures, so its longjmp on failure skips no C++
// destructor: the caller's objects are all made before the setjmp.
bool WriteRows(std::FILE* file, const gfx::TBitmap& bitmap, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in any call below jumps back here with a nonzero value, and the structures are
  // freed in this one place.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Frames are written many to a run: fast compression matters more than size.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A pixel 0x00RRGGBB lies in memory as B, G, R, 0.
  png_set_bgr(png);
  // Each row holds four bytes a pixel but the header declares three; this has libpng drop the last
  // one.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const gfx::TBitmap& bitmap, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  bool written = false;
  if (file && !bitmap.Empty()) {
    std::vector<png_bytep> rows(std::size_t(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
      rows[std::size_t(y)] = reinterpret_cast<png_bytep>(const_cast<gfx::Pixel*>(bitmap.Scanline(y)));
    written = WriteRows(file.get(), bitmap, rows.data());
  }
  // Closing is part of the test, because buffered data may fail to reach the disk only then;
  // release keeps the file from being closed twice. An empty bitmap also ends here, after its file
  // has been created.
  if (!file || std::fclose(file.release()) != 0 || !written)
    throw base::EFCreateError(base::Format(base::msg::FCreate, path));
}

gfx::TBitmap ReadPng(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw base::EFOpenError(base::Format(base::msg::FOpen, path));
  png_image image{};
  // The simplified interface wants a zeroed structure with the version filled in before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, file.get()))
    throw base::EReadError("Not a PNG file: " + path);
  image.format = PNG_FORMAT_BGRA;
  gfx::TBitmap bitmap(int(image.width), int(image.height));
  // The stride 0 stands for rows packed without padding, which is how the bitmap's memory is
  // filled from its first pixel on.
  if (!png_image_finish_read(&image, nullptr, bitmap.Bits(), 0, nullptr)) {
    png_image_free(&image);
    throw base::EReadError("Damaged PNG file: " + path);
  }
  // The fourth byte now holds alpha, which pixels of the form 0x00RRGGBB have no room for; colours
  // are kept without blending.
  for (int y = 0; y < bitmap.Height(); ++y) {
    gfx::Pixel* row = bitmap.Scanline(y);
    for (int x = 0; x < bitmap.Width(); ++x) row[x] &= gfx::kPixelMask;
  }
  return bitmap;
}

}  // namespace platform::sim
