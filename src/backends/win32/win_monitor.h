#pragma once
// Draws the hot-corner control's monitor picture with GDI.
#include "backends/win32/win32.h"
#include "components/controls.h"

namespace platform::win32 {

void PaintMonitor(HDC dc, const RECT& area, const components::TMonitorControl& monitor);

}  // namespace platform::win32
