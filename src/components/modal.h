#pragma once
// Modal dialogs: a backend with a screen installs a runner that shows a form until its modal
// result is set.
#include "components/controls.h"

namespace components {

class ModalRunner {
public:
  virtual ~ModalRunner() = default;
  virtual TModalResult RunModal(TForm& form) = 0;
};

// The runner stays owned by the caller, who removes it (nullptr) before destroying it.
void SetModalRunner(ModalRunner* runner);

// Shows the form as a modal dialog until its modal result is set, and returns that result.
// Without a runner nothing can be shown: the dialog ends at once with mrCancel.
TModalResult RunModal(TForm& form);

}  // namespace components
