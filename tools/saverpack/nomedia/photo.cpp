// Photographs without the decoding library: JPEG files only, read with the JPEG library and
// scaled by averaging the pixels each new one covers.
#include "saverpack/photo.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "saverpack/items.h"

namespace saverpack {
namespace {

// Larger pictures are refused before their pixels are allocated.
constexpr int kMaxSide = 30000;

// The part of the picture averaged down, or stretched, to toWidth x toHeight.
TRgbImage Scale(const TRgbImage& image, TArea part, int toWidth, int toHeight) {
  const auto [left, top, width, height] = part;
  TRgbImage scaled(toWidth, toHeight);
  for (int y = 0; y < toHeight; ++y) {
    const int y0 = top + int(std::int64_t(y) * height / toHeight);
    const int y1 = std::max(y0 + 1, top + int(std::int64_t(y + 1) * height / toHeight));
    for (int x = 0; x < toWidth; ++x) {
      const int x0 = left + int(std::int64_t(x) * width / toWidth);
      const int x1 = std::max(x0 + 1, left + int(std::int64_t(x + 1) * width / toWidth));
      std::uint64_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += image.At(sx, sy)[c];
      const std::uint64_t count = std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
      for (int c = 0; c < 3; ++c) scaled.At(x, y)[c] = std::uint8_t((sum[c] + count / 2) / count);
    }
  }
  return scaled;
}

}  // namespace

TPhoto ReadPhoto(const std::string& path, int orientation, TFit fit) {
  const std::optional<TRgbImage> image = ReadJpegFile(path, kMaxSide);
  if (!image || image->Width == 0 || image->Height == 0)
    throw EPackError(path + " is no JPEG picture this saverpack can read (it reads JPEG photos only: convert others to JPEG first)");
  const TScaledSize size = FittedSize(image->Width, image->Height, orientation, fit);
  if (!size.Scaled) return {Orient(*image, orientation), false};
  return {Orient(Scale(*image, {0, 0, image->Width, image->Height}, size.Width, size.Height), orientation), true};
}

TRgbImage CoverCrop(const TRgbImage& image, int width, int height) {
  return Scale(image, CoverArea(image, width, height), width, height);
}

}  // namespace saverpack
