#include "framework/scrdialog.h"

#include "platform/application.h"

namespace framework {

TScrDialog::TScrDialog(base::TComponent* owner, std::string formName, int clientWidth, int clientHeight)
    : TScrForm(owner), Form(new platform::TForm(this, std::move(formName), clientWidth, clientHeight)) {}

TModalResult TScrDialog::ShowModal() {
  Form->SetModalResult(TModalResult::mrNone);
  platform::RunHandler([this] { FormShow(this); });
  return platform::App().RunModal(*Form);
}

}  // namespace framework
