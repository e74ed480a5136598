/*
 * Encodes bitmaps to JPEG bytes in memory with libjpeg, generates the bitmaps to feed it, and
 * searches or patches the encoded bytes. An encode sets up one compressor object, converts each
 * bitmap row to the component layout the options ask for, and copies the finished buffer into a
 * vector. The generated pictures depend on their arguments alone, so a test gets the same pixels
 * on every run.
 */
#include "helpers/jpeg_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

namespace testhelpers {
namespace {

// libjpeg requires that error_exit does not return, and its default handler ends the process.
// Throwing instead turns an encoder error into an exception that carries the library's own
// message.
[[noreturn]] void ThrowOnError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  throw std::runtime_error(std::string("JPEG encoding failed: ") + text);
}

struct Compressor {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;

  // The error manager has to be in place before jpeg_create_compress, which can already report
  // errors. Because out starts as null, jpeg_mem_dest allocates the buffer with malloc and
  // enlarges it as needed, which is why the destructor releases it with free. The pointer and size
  // are final only after jpeg_finish_compress.
  Compressor() {
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = ThrowOnError;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
  }
  // Copying is ruled out because cinfo holds pointers to err, out and outSize inside this same
  // object.
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

// Grey wins when both grey and cmyk are set. The colour space choice in EncodeJpeg and the
// branches in FillRow test in the same order, so all three agree on the samples per pixel.
int Components(const JpegOptions& options) { return options.grey ? 1 : options.cmyk ? 4 : 3; }

void FillRow(const gfx::Pixel* pixels, int width, const JpegOptions& options, std::vector<JSAMPLE>& row) {
  const int components = Components(options);
  for (int x = 0; x < width; ++x) {
    const gfx::Pixel p = pixels[x];
    JSAMPLE* out = &row[static_cast<std::size_t>(x * components)];
    if (options.grey) {
      // The weights add up to 1000, and the 500 rounds to nearest: pure red gives (299 * 255 +
      // 500) / 1000 = 76, and white stays 255.
      out[0] = static_cast<JSAMPLE>((299 * gfx::Red(p) + 587 * gfx::Green(p) + 114 * gfx::Blue(p) + 500) / 1000);
    } else if (options.cmyk) {
      // Pure red (255, 0, 0) becomes 0, 255, 255, 0.
      out[0] = static_cast<JSAMPLE>(255 - gfx::Red(p));
      out[1] = static_cast<JSAMPLE>(255 - gfx::Green(p));
      out[2] = static_cast<JSAMPLE>(255 - gfx::Blue(p));
      out[3] = 0;
    } else {
      out[0] = gfx::Red(p);
      out[1] = gfx::Green(p);
      out[2] = gfx::Blue(p);
    }
  }
}

// A xorshift step. A state of 0 would stay 0 for good, so the state must start out nonzero.
std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Builds a scan script for one component: the DC scan, then for each of the 63 AC coefficients a
// first scan at the given bit and one refinement scan for each lower bit. With bits = 2,
// coefficient k is sent with (high, low) bits (0, 2), (2, 1) and (1, 0), making 1 + 63 * 3 = 190
// scans. Zero or less gives an empty list, which leaves the encoder's script alone.
std::vector<jpeg_scan_info> SingleCoefficientScans(int bits) {
  std::vector<jpeg_scan_info> scans;
  if (bits <= 0) return scans;
  scans.push_back({1, {0}, 0, 0, 0, 0});
  for (int k = 1; k < 64; ++k) {
    scans.push_back({1, {0}, k, k, 0, bits});
    for (int al = bits; al > 0; --al) scans.push_back({1, {0}, k, k, al, al - 1});
  }
  return scans;
}

}  // namespace

Bytes EncodeJpeg(const gfx::TBitmap& picture, const JpegOptions& options) {
  Compressor c;
  c.cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  c.cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  c.cinfo.input_components = Components(options);
  c.cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. The call also resets the coding,
  // scan and density fields, so the options that change them have to follow it.
  jpeg_set_defaults(&c.cinfo);
  jpeg_set_quality(&c.cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&c.cinfo);
  c.cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  std::vector<jpeg_scan_info> scans = SingleCoefficientScans(options.singleCoefficientBits);
  if (!scans.empty()) {
    // libjpeg keeps this pointer and does not copy the script, so the vector has to live until
    // compression finishes. It replaces a script set by jpeg_simple_progression.
    c.cinfo.scan_info = scans.data();
    c.cinfo.num_scans = static_cast<int>(scans.size());
  }
  c.cinfo.density_unit = static_cast<UINT8>(options.densityUnit);
  c.cinfo.X_density = static_cast<UINT16>(options.xDensity);
  c.cinfo.Y_density = static_cast<UINT16>(options.yDensity);

  jpeg_start_compress(&c.cinfo, TRUE);
  // Extra markers are accepted only between jpeg_start_compress and the first scanline.
  for (const std::string& comment : options.comments)
    jpeg_write_marker(&c.cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                      static_cast<unsigned int>(comment.size()));
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width() * Components(options)));
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    FillRow(picture.Scanline(static_cast<int>(c.cinfo.next_scanline)), picture.Width(), options, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c.cinfo, rows, 1);
  }
  // Writes out the remaining data and stores the final buffer address and size in the compressor,
  // so the copy below must come after it.
  jpeg_finish_compress(&c.cinfo);

  Bytes bytes(c.out, c.out + c.outSize);
  // A limit at or above the encoded size changes nothing.
  if (options.truncateTo && *options.truncateTo < bytes.size()) bytes.resize(*options.truncateTo);
  return bytes;
}

gfx::TBitmap PatternBitmap(int width, int height) {
  gfx::TBitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    gfx::Pixel* row = picture.Scanline(y);
    for (int x = 0; x < width; ++x) {
      const bool right = x * 2 >= width;
      const bool bottom = y * 2 >= height;
      gfx::Pixel p = right ? (bottom ? gfx::MakePixel(0, 0, 255) : gfx::MakePixel(0, 255, 0))
                           : (bottom ? gfx::MakePixel(255, 255, 0) : gfx::MakePixel(255, 0, 0));
      // Later rules overwrite earlier ones: the grid beats the diagonal, which beats the
      // quadrants. At 16 x 16, pixel (12, 3) is green, (9, 9) is white and (8, 8) is black.
      if (std::abs(x - y) < 2) p = gfx::MakePixel(255, 255, 255);
      if (x % 8 == 0 || y % 8 == 0) p = gfx::MakePixel(0, 0, 0);
      row[x] = p;
    }
  }
  return picture;
}

gfx::TBitmap PhotoLikeBitmap(int width, int height, std::uint32_t seed) {
  gfx::TBitmap picture(width, height);
  // Seed 0 is replaced by 1 because the generator cannot leave state 0, so both seeds give the
  // same picture.
  std::uint32_t state = seed ? seed : 1;
  const int w = width > 0 ? width : 1;
  const int h = height > 0 ? height : 1;
  for (int y = 0; y < height; ++y) {
    gfx::Pixel* row = picture.Scanline(y);
    for (int x = 0; x < width; ++x) {
      const int dx = x - w / 3;
      const int dy = y - h / 2;
      // The blob peaks at 120 at (w / 3, h / 2) and falls with the squared distance, reaching zero
      // about w / 3 away. With w = 300, a pixel 50 to the side gets 120 - 2500 * 120 / 10001 = 91.
      // The squares are computed in long long so that large pictures do not overflow int.
      const int blob = 120 - static_cast<int>((static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy) * 120 /
                                              (static_cast<long long>(w) * w / 9 + 1));
      // One draw per pixel, from -12 to 12, shared by the three channels.
      const int noise = static_cast<int>(NextRandom(state) % 25) - 12;
      row[x] = gfx::MakePixel(Clamp8(40 + x * 160 / w + (blob > 0 ? blob : 0) + noise),
                              Clamp8(60 + y * 140 / h + noise),
                              Clamp8(200 - x * 100 / w - y * 60 / h + noise / 2));
    }
  }
  return picture;
}

gfx::TBitmap SolidBitmap(int width, int height, gfx::Pixel pixel) {
  gfx::TBitmap picture(width, height);
  for (int y = 0; y < height; ++y) std::fill_n(picture.Scanline(y), width, pixel);
  return picture;
}

base::TMemoryStream MemoryStreamOf(const Bytes& bytes) {
  base::TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  return stream;
}

std::size_t FindMarker(const Bytes& bytes, std::uint8_t code) {
  // Writing the bound as i + 1 keeps an empty vector from wrapping size() - 1 around. Segment
  // lengths are not followed: the first matching byte pair counts.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
  return std::string::npos;
}

void SetFrameSize(Bytes& bytes, int width, int height) {
  // Looks for a baseline header (C0) first, then a progressive one (C2). From the marker, two
  // bytes of code, two of length and one of precision put the height at 5 and the width at 7, high
  // byte first: 1000 is stored as 3, 232. The compressed data stays as it was.
  std::size_t at = FindMarker(bytes, 0xC0);
  if (at == std::string::npos) at = FindMarker(bytes, 0xC2);
  if (at == std::string::npos || at + 9 > bytes.size()) throw std::runtime_error("no frame header");
  bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
  bytes[at + 6] = static_cast<std::uint8_t>(height);
  bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
  bytes[at + 8] = static_cast<std::uint8_t>(width);
}

}  // namespace testhelpers
