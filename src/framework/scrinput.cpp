/*
 * Compares squared distances from the first position seen, so no square root is needed.
 */
#include "framework/scrinput.h"

#include <cstdint>

namespace framework {

bool TMouseMoveWatch::Moved(int x, int y) {
  if (threshold_ < 0) return false;
  if (!started_) {
    started_ = true;
    firstX_ = x;
    firstY_ = y;
    return false;
  }
  // With threshold 6, an offset of (3, 5) gives 34, not above 36; (4, 5) gives 41 and counts as
  // moved.
  std::int64_t dx = std::int64_t(x) - firstX_, dy = std::int64_t(y) - firstY_;
  return dx * dx + dy * dy > std::int64_t(threshold_) * threshold_;
}

}  // namespace framework
