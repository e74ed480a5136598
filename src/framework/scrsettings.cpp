#include "framework/scrsettings.h"

#include <array>

namespace framework {

int TScrSettings::MovementThreshold() const {
  // A few pixels by default: a bumped desk should not end the saver, a moved mouse should.
  constexpr std::array<int, 4> kPixels = {2, 6, 24, -1};
  if (MouseThresholdIndex < 0 || MouseThresholdIndex >= int(kPixels.size()))
    return kPixels[static_cast<int>(TMouseSensitivity::Normal)];
  return kPixels[std::size_t(MouseThresholdIndex)];
}

}  // namespace framework
