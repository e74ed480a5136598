#pragma once
// Photographs read for a saver: any picture format the system's decoding library reads, turned
// upright by its EXIF orientation and optionally scaled down to fit a screen.
#include <string>

#include "jpeg_file.h"

namespace saverpack {

// The EXIF orientation tag, 1 (upright) to 8; 1 when the file has none.
int ExifOrientation(const std::string& path);

struct TFit {
  int Width = 0, Height = 0;  // 0: keep the picture's size
};

struct TPhoto {
  TRgbImage Picture;
  bool Scaled = false;
};

// Decodes the file, scales it to fit (keeping its proportions, never enlarging) and applies the
// orientation. Raises EPackError when the file is no picture the library reads.
TPhoto ReadPhoto(const std::string& path, int orientation, TFit fit);

// The middle of the picture cut to the proportions of width x height and scaled to that size.
TRgbImage CoverCrop(const TRgbImage& image, int width, int height);

// What both decoders share: the size a picture stored as width x height with the EXIF
// orientation is scaled to (before it is turned upright) so that, upright, it fits (never
// enlarged); the picture turned upright; the middle part of a picture that CoverCrop takes.
struct TScaledSize {
  int Width = 0, Height = 0;
  bool Scaled = false;
};
TScaledSize FittedSize(int width, int height, int orientation, TFit fit);
TRgbImage Orient(const TRgbImage& image, int orientation);
struct TArea {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
TArea CoverArea(const TRgbImage& image, int width, int height);

}  // namespace saverpack
