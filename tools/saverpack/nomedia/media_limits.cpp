/*
 * Supplies the closing lines of --help for the build that lacks the decoding library.
 */
#include "saverpack/media_limits.h"

namespace saverpack {

const char* const kMediaLimits =
    "\n"
    "This saverpack is built without the decoding library: new reads JPEG photos only; check\n"
    "and build read MIDI files but cannot try wave and video files (a warning says so); there\n"
    "is no video command.\n";

}  // namespace saverpack
