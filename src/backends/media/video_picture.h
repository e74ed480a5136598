#pragma once
// The picture a panel shows for a decoded video frame and a destination rectangle.
#include "backends/media/av_decoders.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace platform::media {

// The last decoded frame scaled to the destination and placed there, black around it from the
// panel's top-left; an empty destination gives the frame at its natural size.
gfx::TBitmap VideoPicture(VideoDecoder& video, const gfx::TRect& destination);

}  // namespace platform::media
