#include "framework/scrgeneral.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace framework {
namespace {

using components::TCheckBox;
using components::TComboBox;
using components::TEdit;
using components::TMonitorControl;
using components::TScreenCorner;
using components::TUpDown;

// The items of GenCmbWait.
constexpr int kSeconds = 0, kMinutes = 1;

struct TShownDelay {
  int Count;
  int Unit;
};

// A whole number of minutes shows in minutes, so the usual choices read as the user chose them
// ("2 minutes", not "120 seconds"); any other delay shows exactly, in seconds. A negative
// (damaged) delay shows as 0 seconds.
TShownDelay ShownDelay(int seconds, bool canShowMinutes) {
  if (seconds <= 0) return {0, kSeconds};
  if (canShowMinutes && seconds % 60 == 0) return {seconds / 60, kMinutes};
  return {seconds, kSeconds};
}

int DelaySeconds(int count, int unit) {
  const std::int64_t seconds = std::int64_t(std::max(count, 0)) * (unit == kMinutes ? 60 : 1);
  return int(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

}  // namespace

TScrGeneral::TScrGeneral(base::TComponent* owner, components::TControl* parent, std::string name,
                         components::TControlBounds bounds)
    : components::TPanel(owner, parent, std::move(name), bounds) {
  BevelOuter = components::TBevel::bvNone;  // it fills its page; the page draws the frame
}

void TScrGeneral::Setup(TScrSettings& settings) {
  settings_ = &settings;
  updating_ = true;
  ShowCorners();
  ShowSensitivity();
  ShowPasswordDelay();
  ShowCheckBoxes();
  updating_ = false;
}

// Hot corners belong to the host screen-saver daemon on this platform and the engine does not
// act on them: the panel says that an agent must run for them and shows the stored corners
// without letting them be changed.
void TScrGeneral::ShowCorners() {
  for (const char* name : {"GenTxtCornersOk", "GenTxtCornersNT"})
    if (components::TControl* text = Root().FindControl(name)) text->SetVisible(false);
  if (components::TControl* text = Root().FindControl("GenTxtCornersBad")) text->SetVisible(true);
  auto* monitor = Root().Find<TMonitorControl>("GenCornersMonitor");
  if (!monitor) return;
  monitor->OnChange = EditHandler([this, monitor] {
    for (std::size_t i = 0; i < settings_->Corners.size(); ++i)
      settings_->Corners[i] = monitor->Corner(TScreenCorner(i));
  });
  for (std::size_t i = 0; i < settings_->Corners.size(); ++i)
    monitor->SetCorner(TScreenCorner(i), settings_->Corners[i]);
  monitor->SetEnabled(false);
}

void TScrGeneral::ShowSensitivity() {
  auto* combo = Root().Find<TComboBox>("GenCmbSensitivity");
  if (!combo) return;
  combo->OnChange = EditHandler([this, combo] {
    if (combo->ItemIndex() >= 0) settings_->MouseThresholdIndex = combo->ItemIndex();
  });
  combo->SetItemIndex(static_cast<int>(settings_->Sensitivity()));
}

// The edit shows the count, the up-down steps it and the combo gives its unit. Without an
// up-down the count cannot change, so it stays the one shown.
void TScrGeneral::ShowPasswordDelay() {
  auto* edit = Root().Find<TEdit>("GenEdtWait");
  auto* upDown = Root().Find<TUpDown>("GenUpdWait");
  auto* unit = Root().Find<TComboBox>("GenCmbWait");
  const bool canShowMinutes = unit && int(unit->Items.size()) > kMinutes;
  const TShownDelay shown = ShownDelay(settings_->PasswordDelay, canShowMinutes);
  int count = shown.Count;
  if (upDown) {
    upDown->Max = std::max(upDown->Max, count);  // a long stored delay is shown, not clamped
    upDown->SetPosition(count);
    count = upDown->Position();
  }
  if (edit) edit->SetCaption(std::to_string(count));
  if (unit) unit->SetItemIndex(shown.Unit);
  base::TNotifyEvent copy = EditHandler([this, upDown, unit, count] {
    const int unitIndex = unit ? unit->ItemIndex() : kSeconds;
    settings_->PasswordDelay = DelaySeconds(upDown ? upDown->Position() : count, unitIndex);
  });
  if (upDown) upDown->OnChange = copy;
  if (unit) unit->OnChange = copy;
}

void TScrGeneral::ShowCheckBoxes() {
  if (components::TControl* mute = Root().FindControl("GenChkMute"); mute && !AllowMute)
    mute->SetVisible(false);
  auto* active = Root().Find<TCheckBox>("GenChkActive");
  if (!active) return;
  if (DisableActiveConfig) active->SetVisible(false);
  active->OnClick =
      EditHandler([this, active] { settings_->DisableActiveConfig = active->Checked(); });
  active->SetChecked(settings_->DisableActiveConfig);
}

base::TNotifyEvent TScrGeneral::EditHandler(std::function<void()> copy) {
  return [this, watch = life_.Watch(), copy = std::move(copy)](base::TObject*) {
    if (!watch.Alive() || updating_) return;
    copy();
    if (OnChange) OnChange(this);
  };
}

}  // namespace framework
