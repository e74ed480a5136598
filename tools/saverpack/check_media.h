#pragma once
// Music and video items checked with the engine's own media code and limits, where this build
// has the decoders for them.
#include <string>

namespace saverpack {

struct TClipCheck {
  bool Tried = true;    // false: this build cannot play such a clip
  std::string Problem;  // tried: what the saver's device says, empty when it plays to its end;
                        // not tried: why not
};

// The item (its bytes, played under the extension the saver gives its copy: "mid", "rmi",
// "wav" or "avi") as the saver's media device would play it.
TClipCheck CheckClipBytes(const std::string& extension, const std::string& bytes);

}  // namespace saverpack
