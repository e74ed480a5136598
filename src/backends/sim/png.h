#pragma once
// PNG files of rendered frames: 8-bit RGB, rows top down as the bitmap holds them.
#include <string>

#include "gfx/bitmap.h"

namespace platform::sim {

// Raises EFCreateError ("Cannot create file %s") when the file cannot be written.
void WritePng(const gfx::TBitmap& bitmap, const std::string& path);

// Reads an RGB or RGBA PNG back (tests compare frames by their pixels). Raises EFOpenError when
// the file cannot be opened and EReadError when it is not such a PNG.
gfx::TBitmap ReadPng(const std::string& path);

}  // namespace platform::sim
