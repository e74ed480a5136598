#pragma once
// Ternary raster operations: a code whose bits 16 to 23 give the result bit for each combination
// of pattern (P), source (S) and destination (D) bit, at index P*4 + S*2 + D. Any code works; the
// ones below have fast span kernels.
#include <cstdint>

// The system's own names for the codes: <windows.h> defines them as macros of the same values,
// so they live in the global namespace and give way to the macros where those exist.
#ifndef SRCCOPY
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;  // S
#endif
#ifndef SRCAND
inline constexpr std::uint32_t SRCAND = 0x008800C6;  // S and D
#endif
#ifndef SRCPAINT
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;  // S or D
#endif
#ifndef DSTINVERT
inline constexpr std::uint32_t DSTINVERT = 0x00550009;  // not D
#endif
#ifndef MERGECOPY
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;  // S and P
#endif
#ifndef PATCOPY
inline constexpr std::uint32_t PATCOPY = 0x00F00021;  // P: how fills paint with the brush
#endif

namespace gfx {

using TRasterOp = std::uint32_t;

inline constexpr TRasterOp DPa = 0x00A000C9;  // D and P

constexpr std::uint8_t RopTable(TRasterOp op) { return static_cast<std::uint8_t>(op >> 16); }

// Whether the result depends on the source at all: whether the source bits' half of the table
// differs from the other half.
constexpr bool RopUsesSource(TRasterOp op) {
  const unsigned t = RopTable(op);
  return ((t >> 2) & 0x33u) != (t & 0x33u);
}

}  // namespace gfx
