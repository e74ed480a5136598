#pragma once
// The picture of a monitor whose screen corners show their hot-corner actions.
#include <optional>

#include "backends/win32/win32.h"
#include "components/controls.h"

namespace platform::win32 {

void PaintMonitor(HDC dc, const RECT& area, const components::TMonitorControl& monitor);
// The corner of the monitor's case at a point, if any (the middle third of each side is none).
std::optional<components::TScreenCorner> MonitorCornerAt(const RECT& area, int x, int y);

}  // namespace platform::win32
