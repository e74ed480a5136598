#include "photo.h"

#include <algorithm>

namespace saverpack {

double FitScale(int width, int height, TFit fit) {
  if (fit.Width <= 0 || fit.Height <= 0) return 1.0;
  return std::min({1.0, double(fit.Width) / width, double(fit.Height) / height});
}

TArea CoverArea(const TRgbImage& image, int width, int height) {
  int cropWidth = image.Width, cropHeight = int(double(image.Width) * height / width);
  if (cropHeight > image.Height) {
    cropHeight = image.Height;
    cropWidth = std::max(1, int(double(image.Height) * width / height));
  }
  cropHeight = std::max(1, cropHeight);
  return {(image.Width - cropWidth) / 2, (image.Height - cropHeight) / 2, cropWidth, cropHeight};
}

}  // namespace saverpack
