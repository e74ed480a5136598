/*
 * Works out sizes, crops and pixel positions for photographs, apart from any decoding. FittedSize
 * answers in the stored picture's sides, so scaling comes first and Orient turns the result.
 */
#include "photo.h"

#include <algorithm>

namespace saverpack {
namespace {

// Orientations 5 to 8 exchange rows and columns, so the upright width is the stored height.
bool SwapsSides(int orientation) { return orientation >= 5; }

// Where output pixel (x, y) comes from in a w x h picture stored with the EXIF orientation.
void SourceOf(int orientation, int x, int y, int w, int h, int& sx, int& sy) {
  switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y; break;
  }
}

}  // namespace


TRgbImage Orient(const TRgbImage& image, int orientation) {
  if (orientation <= 1 || orientation > 8) return image;
  TRgbImage upright = SwapsSides(orientation) ? TRgbImage(image.Height, image.Width) : TRgbImage(image.Width, image.Height);
  for (int y = 0; y < upright.Height; ++y)
    for (int x = 0; x < upright.Width; ++x) {
      int sx = 0, sy = 0;
      // With orientation 6, the upright top left pixel of a 4 x 3 picture comes from (0, 2), the
      // stored bottom left.
      SourceOf(orientation, x, y, image.Width, image.Height, sx, sy);
      std::copy_n(image.At(sx, sy), 3, upright.At(x, y));
    }
  return upright;
}

TScaledSize FittedSize(int width, int height, int orientation, TFit fit) {
  // The fit applies to the upright picture, so a turned one fits with its sides swapped.
  const int uprightWidth = SwapsSides(orientation) ? height : width;
  const int uprightHeight = SwapsSides(orientation) ? width : height;
  double scale = 1.0;
  if (fit.Width > 0 && fit.Height > 0)
    scale = std::min({1.0, double(fit.Width) / uprightWidth, double(fit.Height) / uprightHeight});
  // The larger of the two reductions wins, and a side never drops to 0.
  return {std::max(1, int(width * scale + 0.5)), std::max(1, int(height * scale + 0.5)), scale < 1.0};
}

TArea CoverArea(const TRgbImage& image, int width, int height) {
  // Tries the full width first. For 311 x 69, a 4000 x 500 picture would need 887 rows, so it
  // keeps its 500 rows and 2253 columns, starting at column 873.
  int cropWidth = image.Width, cropHeight = int(double(image.Width) * height / width);
  if (cropHeight > image.Height) {
    cropHeight = image.Height;
    cropWidth = std::max(1, int(double(image.Height) * width / height));
  }
  cropHeight = std::max(1, cropHeight);
  return {(image.Width - cropWidth) / 2, (image.Height - cropHeight) / 2, cropWidth, cropHeight};
}
}  // namespace saverpack
