#pragma once
// The framework's hot-corner picture: a monitor whose four screen corners show what moving the
// mouse pointer there does.
#include "components/controls.h"

namespace framework {

class TScrMonitor : public components::TMonitorControl {
public:
  using components::TMonitorControl::TMonitorControl;
};

}  // namespace framework
