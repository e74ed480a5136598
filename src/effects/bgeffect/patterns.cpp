/*
 * Builds the dissolve pattern bitmaps from rows of bits, each with an inverted twin, and points
 * both sets of brushes at them.
 */
#include "effects/bgeffect/patterns.h"

#include "gfx/canvas.h"

namespace effects {

void LoadPatternBrushes(TPatternBrushes& patterns, TPatternBrushes& inverse) {
  for (std::size_t i = 0; i < kPatternRows.size(); ++i) {
    gfx::TBitmap& pattern = patterns.Bitmaps[i];
    pattern.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The top bit is the leftmost pixel: a row of 0x80 blackens only x = 0.
        const bool black = (kPatternRows[i][static_cast<std::size_t>(y)] >> (7 - x)) & 1;
        pattern.SetPixel(x, y, black ? gfx::kBlackPixel : gfx::kWhitePixel);
      }
    inverse.Bitmaps[i] = pattern;
    inverse.Bitmaps[i].Canvas().InvertRect({0, 0, 8, 8});
    // The brushes point into these same structs, which must therefore outlive them.
    patterns.Brushes[i].Bitmap = &patterns.Bitmaps[i];
    inverse.Brushes[i].Bitmap = &inverse.Bitmaps[i];
  }
}

}  // namespace effects
