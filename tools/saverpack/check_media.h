#pragma once
// Music and video items checked with the engine's own media code and limits.
#include <string>

namespace saverpack {

// What the saver's media device says about the item (its bytes, played under the extension the
// saver gives its copy: "mid", "rmi", "wav" or "avi"), or empty when it plays to its end.
std::string MediaProblem(const std::string& extension, const std::string& bytes);

}  // namespace saverpack
