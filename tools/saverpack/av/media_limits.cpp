/*
 * Defines one constant text, the media limits, for the namespace.
 */
#include "saverpack/media_limits.h"

namespace saverpack {

const char* const kMediaLimits = "";

}  // namespace saverpack
