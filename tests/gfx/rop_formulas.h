#pragma once
// Raster operations beside the formula each stands for, on the pattern, source and destination
// pixels, as independent expectations for the span kernels and the canvas.
#include <functional>
#include <vector>

#include "gfx/rasterop.h"
#include "gfx/span.h"

namespace gfxtest {

struct RopFormula {
  const char* name;
  gfx::TRasterOp op;
  std::function<gfx::Pixel(gfx::Pixel p, gfx::Pixel s, gfx::Pixel d)> formula;
};

// The operations the program sets as a canvas's copy mode.
inline const std::vector<RopFormula>& CopyModes() {
  using gfx::Pixel;
  static const std::vector<RopFormula> modes = {
      {"SRCCOPY", SRCCOPY, [](Pixel, Pixel s, Pixel) { return s; }},
      {"SRCAND", SRCAND, [](Pixel, Pixel s, Pixel d) { return s & d; }},
      {"SRCPAINT", SRCPAINT, [](Pixel, Pixel s, Pixel d) { return s | d; }},
      {"DSTINVERT", DSTINVERT, [](Pixel, Pixel, Pixel d) { return ~d & 0xFFFFFFu; }},
      {"MERGECOPY", MERGECOPY, [](Pixel p, Pixel s, Pixel) { return s & p; }},
      {"DPa", gfx::DPa, [](Pixel p, Pixel, Pixel d) { return d & p; }},
  };
  return modes;
}

}  // namespace gfxtest
