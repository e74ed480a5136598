#pragma once
// RGB pictures in memory, written as baseline JPEG files the saver decodes.
#include <cstdint>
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

// Raises EPackError when the file cannot be written.
void WriteJpegFile(const TRgbImage& image, const std::string& path, int quality);

}  // namespace saverpack
