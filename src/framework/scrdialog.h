#pragma once
// The framework's dialog base: a form that the configuration mode shows modally. Its controls
// hang from Form, the dialog's window as plain controls; the backend shows them.
#include <string>

#include "components/controls.h"
#include "framework/scrform.h"

namespace framework {

using components::TModalResult;

class TScrDialog : public TScrFormBase {
public:
  // The dialog's window: client area of the given size in pixels at 100 % scale.
  TScrDialog(base::TComponent* owner, std::string formName, int clientWidth, int clientHeight);

  components::TForm* Form;

  // Loads the general settings into the dialog's general-settings panel, runs FormShow (an
  // exception that leaves it is shown and the dialog still opens), then runs the dialog until it
  // closes, and returns how it was closed.
  virtual TModalResult ShowModal();
};

}  // namespace framework
