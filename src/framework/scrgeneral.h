#pragma once
// The framework's general-settings panel: it edits the general settings through the Gen...
// controls of its form, which it finds by their names (the form designs them; the panel only
// fills and reads them).
#include <string>

#include "framework/scrsettings.h"
#include "platform/controls.h"

namespace framework {

class TScrGeneral : public platform::TPanel {
public:
  TScrGeneral(base::TComponent* owner, platform::TControl* parent, std::string name,
              platform::TControlBounds bounds);

  bool DisableActiveConfig = true;
  // false hides GenChkMute when the panel is set up.
  bool AllowMute = true;
  // Raised after each edit the user makes through the panel's controls.
  base::TNotifyEvent OnChange;

  // Shows the settings in the Gen... controls of the panel's form and, from then on, copies the
  // user's edits of them back into the settings. A control the form lacks is left out.
  void Setup(TScrSettings& settings);
};

}  // namespace framework
