#pragma once
// One decode of JPEG bytes into a picture.
#include <functional>

#include "base/streams.h"
#include "gfx/bitmap.h"
#include "support/JpgImg/jpgoptions.h"

namespace support {

// Largest picture decoded: anything bigger is refused before its pixels are allocated.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr long long kMaxPicturePixels = 100'000'000;

// Called after each batch of output rows with rows done x 100 / output height.
using ProgressHandler = std::function<void(int percent)>;

// Decodes the stream from its position into picture, whose pixels are reused when it has the
// output's size already: 8 bits per pixel with its 256-entry colour table when the output is
// colour-reduced or grey, else 24. A fatal decoding error raises EJPEGException with
// libjpeg's message; any warning raises "There are warnings" once the decode has run to its
// end. After an error the picture holds nothing of use.
void DecodeToBitmap(base::TStream& jpeg, const TJpegOptions& options, const ProgressHandler& progress,
                    gfx::TBitmap& picture);

}  // namespace support
