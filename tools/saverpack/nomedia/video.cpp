// Without the decoding library there is no encoder for the video.
#include "saverpack/video.h"

#include "saverpack/items.h"

namespace saverpack {

platform::Millis ExportVideo(const TVideoOptions&, std::ostream&, bool) {
  throw EPackError("video is not in this saverpack: it is built without the decoding library that encodes MP4 "
                   "(make the video with the saverpack of the Linux build)");
}

}  // namespace saverpack
