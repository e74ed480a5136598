#pragma once
// The decoder options of a JPEG picture control and their mapping onto libjpeg's
// decompression parameters.
#include <cstdio>

#include <jpeglib.h>

#include "support/JpgImg/jpgoptions.h"

namespace support {

// Sets the parameters the options name; the others keep what reading the header gave them.
// Runs after jpeg_read_header, which resets every parameter.
void ApplyOptions(jpeg_decompress_struct& cinfo, const TJpegOptions& options);

}  // namespace support
