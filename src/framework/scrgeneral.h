#pragma once
// The framework's general-settings panel: it edits the general settings through the Gen...
// controls of its form, which it finds by their names (the form designs them; the panel only
// fills and reads them).
#include <functional>
#include <memory>
#include <string>

#include "base/lifetoken.h"
#include "components/controls.h"
#include "framework/scrsettings.h"

namespace framework {

class TScrGeneral : public components::TPanel {
public:
  TScrGeneral(base::TComponent* owner, components::TControl* parent, std::string name,
              components::TControlBounds bounds);

  // true hides GenChkActive: this engine has no active configuration to offer.
  bool DisableActiveConfig = true;
  // false hides GenChkMute when the panel is set up.
  bool AllowMute = true;
  // Raised after each edit the user makes through the panel's controls.
  base::TNotifyEvent OnChange;

  // Shows the settings in the Gen... controls of the panel's form and, from then on, copies the
  // user's edits of them back into the settings, which must outlive the panel's use. A control
  // the form lacks is left out. GenChkMute's mark is never copied: the dialog keeps it as its
  // own preference.
  void Setup(TScrSettings& settings);

private:
  void ShowCorners();
  void ShowSensitivity();
  void ShowPasswordDelay();
  void ShowCheckBoxes();
  // A control event handler that runs copy and then OnChange, except while Setup fills the
  // controls or once the panel is gone.
  base::TNotifyEvent EditHandler(std::function<void()> copy);

  TScrSettings* settings_ = nullptr;
  bool updating_ = false;
  base::TLifeToken life_;
};

}  // namespace framework
