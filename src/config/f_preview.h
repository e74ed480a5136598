#pragma once
// The preview form, shown inside the control panel's preview window in the desktop colour.
#include "framework/scrform.h"
#include "framework/scrsettings.h"

namespace config {

class TPreviewForm : public framework::TScrForm {
public:
  explicit TPreviewForm(base::TComponent* owner);

  framework::TScrSettings* ScrSettings;
};

}  // namespace config
