#pragma once
// One decode of JPEG bytes into a BMP image.
#include <functional>

#include "base/streams.h"
#include "support/JpgImg/jpgoptions.h"

namespace support {

// Largest picture decoded: anything bigger is refused before its pixels are allocated.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr long long kMaxPicturePixels = 100'000'000;

// Called after each batch of output rows with rows done x 100 / output height.
using ProgressHandler = std::function<void(int percent)>;

// Decodes the stream from its position into a BMP image (position 0). A fatal decoding error
// raises EJPEGException with libjpeg's message; any warning raises "There are warnings" once
// the decode has run to its end.
base::TMemoryStream DecodeToBmp(base::TStream& jpeg, const TJpegOptions& options, const ProgressHandler& progress);

}  // namespace support
