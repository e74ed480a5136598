#include "config/f_config.h"

namespace config {

TConfigForm::TConfigForm(base::TComponent* owner)
    : framework::TScrDialog(owner), ScrControl(new framework::TScrControl(this)) {
  Purpose = framework::TScrMode::smConfig;
}

}  // namespace config
