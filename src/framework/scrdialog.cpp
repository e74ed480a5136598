/*
 * Prepares a dialog and runs it modally. ShowModal loads the stored settings into the dialog's own
 * components, then runs FormShow and last the modal loop, so FormShow already sees filled
 * general-settings panels.
 */
#include "framework/scrdialog.h"

#include "components/modal.h"
#include "framework/scrgeneral.h"
#include "framework/scrsettings.h"
#include "platform/application.h"

namespace framework {
namespace {

// Loads every settings component of the dialog and sets its general-settings panels up with
// the first one.
void LoadGeneralSettings(const base::TComponent& dialog) {
  TScrSettings* first = nullptr;
  for (int i = 0; i < dialog.ComponentCount(); ++i)
    if (auto* settings = dynamic_cast<TScrSettings*>(dialog.Components(i))) {
      settings->Load();
      if (!first) first = settings;
    }
  // Without a settings component the panels are not set up. Setup keeps a reference to the
  // settings, so both belong to the same dialog.
  if (!first) return;
  for (int i = 0; i < dialog.ComponentCount(); ++i)
    if (auto* general = dynamic_cast<TScrGeneral*>(dialog.Components(i))) general->Setup(*first);
}

}  // namespace

TScrDialog::TScrDialog(base::TComponent* owner, std::string formName, int clientWidth, int clientHeight)
    : TScrFormBase(owner), Form(new components::TForm(this, std::move(formName), clientWidth, clientHeight)) {}

components::TModalResult TScrDialog::ShowModal() {
  // Cleared before FormShow, so a result of an earlier showing is gone but one that FormShow sets
  // is kept.
  Form->SetModalResult(components::TModalResult::mrNone);
  LoadGeneralSettings(*this);
  platform::RunHandler([this] { FormShow(this); });
  return components::RunModal(*Form);
}

}  // namespace framework
