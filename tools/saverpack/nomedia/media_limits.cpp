#include "saverpack/media_limits.h"

namespace saverpack {

const char* const kMediaLimits =
    "\n"
    "This saverpack is built without the decoding library: new reads JPEG photos only and does\n"
    "not turn them upright by their EXIF orientation; check and build read MIDI files but cannot\n"
    "try wave and video files (a warning says so); there is no video command.\n";

}  // namespace saverpack
