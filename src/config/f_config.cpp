#include "config/f_config.h"

namespace config {

TConfigForm::TConfigForm(base::TComponent* owner)
    : framework::TScrDialog(owner, "ConfigForm", 373, 425), ScrControl(new framework::TScrControl(this)) {
  Purpose = framework::TScrMode::smConfig;
}

}  // namespace config
