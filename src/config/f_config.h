#pragma once
// The configuration dialog, the main form. It carries the run-mode dispatcher; its pages come
// with the dialog itself, so for now it closes at once.
#include "framework/scrcontrol.h"
#include "framework/scrdialog.h"

namespace config {

class TConfigForm : public framework::TScrDialog {
public:
  explicit TConfigForm(base::TComponent* owner);

  framework::TScrControl* ScrControl;
};

}  // namespace config
