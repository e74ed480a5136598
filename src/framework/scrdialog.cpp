#include "framework/scrdialog.h"

#include "platform/application.h"

namespace framework {

TModalResult TScrDialog::ShowModal() {
  platform::RunHandler([this] { FormShow(this); });
  return TModalResult::mrCancel;
}

}  // namespace framework
