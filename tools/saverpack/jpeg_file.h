#pragma once
// RGB pictures in memory, read from JPEG files and written as baseline JPEG files the saver
// decodes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saverpack {

struct TRgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // rows top to bottom, 3 bytes a pixel: red, green, blue

  TRgbImage() = default;
  TRgbImage(int width, int height) : Width(width), Height(height), Pixels(std::size_t(width) * height * 3) {}
  std::uint8_t* At(int x, int y) { return &Pixels[(std::size_t(y) * Width + x) * 3]; }
  const std::uint8_t* At(int x, int y) const { return &Pixels[(std::size_t(y) * Width + x) * 3]; }
};

// The file's picture; nullopt when it is no JPEG file the library reads. Raises EPackError
// "<path> is W x H: too large a picture" when a side is above maxSide, before its pixels are
// allocated.
std::optional<TRgbImage> ReadJpegFile(const std::string& path, int maxSide);

// Raises EPackError when the file cannot be written.
void WriteJpegFile(const TRgbImage& image, const std::string& path, int quality);

}  // namespace saverpack
