#pragma once
#include <cstdint>

namespace gfx {

// A colour as the settings and properties give it: 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// Pixels in memory are 0x00RRGGBB: the byte order of a little-endian BGRX frame buffer, so a
// bitmap can be handed to a window or a PNG encoder row by row. Black is all zero bits and
// white all one bits in the 24 colour bits; the top byte is always zero.
using Pixel = std::uint32_t;

inline constexpr Pixel kBlackPixel = 0x000000;
inline constexpr Pixel kWhitePixel = 0xFFFFFF;
inline constexpr Pixel kPixelMask = 0xFFFFFF;

constexpr Pixel PixelFromColor(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor ColorFromPixel(Pixel p) { return PixelFromColor(p); }
constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | b;
}
constexpr std::uint8_t Red(Pixel p) { return (p >> 16) & 0xFF; }
constexpr std::uint8_t Green(Pixel p) { return (p >> 8) & 0xFF; }
constexpr std::uint8_t Blue(Pixel p) { return p & 0xFF; }

}  // namespace gfx
