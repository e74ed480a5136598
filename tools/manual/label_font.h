#pragma once
// Labels on the manual's pictures, in a 5 x 7 pixel font of the letters, digits and marks the
// transition names use.
#include <string>

#include "gfx/bitmap.h"

namespace manual {

// The width the text takes, 6 pixels a character; labels are 7 pixels high.
int LabelWidth(const std::string& text);
void DrawLabel(gfx::TBitmap& bitmap, const std::string& text, int left, int top, gfx::Pixel ink);

}  // namespace manual
