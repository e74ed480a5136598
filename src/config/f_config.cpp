#include "config/f_config.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "base/exceptions.h"
#include "base/streams.h"
#include "package/motion_kinds.h"
#include "package/preference_keys.h"
#include "package/savername.h"
#include "platform/application.h"
#include "platform/files.h"

namespace config {
namespace {

namespace keys = package::keys;
namespace prefs = package::prefs;
using TLogoEntries = std::array<std::int32_t, kMaxLogoEntries>;

struct TEntryKeys {
  const package::TSettingKey& logoKey;
  const package::TSettingKey& videoKey;
  TLogoEntries TConfigForm::*entries;
};
// The content's motion values of a logo, and of the video, in the order they are read.
constexpr TEntryKeys kContentKeys[] = {{keys::EffectLogo, keys::VidEffect, &TConfigForm::LogoMotion},
                                       {keys::Option8Logo, keys::VidOption8, &TConfigForm::LogoSpeed},
                                       {keys::Option3Logo, keys::VidOption3, &TConfigForm::LogoStepH},
                                       {keys::Option4Logo, keys::VidOption4, &TConfigForm::LogoStepV}};

struct TPreferenceKey {
  const package::TPreferenceKey& key;
  TLogoEntries TConfigForm::*entries;
};
// The preferences of a logo entry, in the order they are read and written.
constexpr TPreferenceKey kPreferenceKeys[] = {{prefs::Option8Logo, &TConfigForm::LogoSpeed},
                                              {prefs::Option3Logo, &TConfigForm::LogoStepH},
                                              {prefs::Option4Logo, &TConfigForm::LogoStepV}};

// Logo numbers from kMaxLogoEntries on have no entry: they are neither read nor stored, and a
// count from the content beyond the entries (or below zero) is held to them.
int LogoEntriesFor(std::int32_t numberOfLogos) { return std::clamp(numberOfLogos, 0, kMaxLogoEntries); }

void SetVisible(std::initializer_list<components::TControl*> controls, bool visible) {
  for (components::TControl* control : controls) control->SetVisible(visible);
}

}  // namespace

void TConfigForm::FormShow(base::TObject*) {
  GenChkMute->SetVisible(false);
  SaverName = package::SaverNameOf(platform::ModuleFileName());
  Form->SetCaption(SaverName);
  Package.Open(platform::ModuleFileName(), platform::SystemDir(), package::TPackageHold::phMemory);
  Registry = std::make_unique<package::TRegistry>();
  GetDataFromList();
  if (Registry->KeyExists(package::PrefsKeyPathOf(SaverName))) LoadRegistry();
  CurrentLogo = 0;
  SetControls();
  LoadConfigImage();
  if (Package.SettingIsTrue(keys::ShowGeneral)) PageControl->SetActivePage(GeneralTab);
}

void TConfigForm::GetDataFromList() {
  HasAudio = Package.SettingIsTrue(keys::AudioEnabled);
  LogoCount = LogoEntriesFor(Package.SettingInt(keys::NumberOfLogos));
  if (Package.SettingIsTrue(keys::BgEnabled)) {
    HasBackgrounds = true;
    ScrTypeLabel->SetCaption("ScreenSaver Type: BackGround");
  }
  if (Package.SettingIsTrue(keys::ImageScr)) ReadLogoEntries();
  if (Package.SettingIsTrue(keys::VideoScr)) ReadVideoEntry();
  if (LogoCount > 0) LogoNrBar->SetMax(LogoCount - 1);
  Label1->SetCaption(Package.SettingText(keys::TextUnderBitmap));
  Label2->SetCaption(Package.SettingText(keys::Text1));
  Label3->SetCaption(Package.SettingText(keys::Text2));
  Label4->SetCaption(Package.SettingText(keys::Text3));
  Label5->SetCaption(Package.SettingText(keys::Text4));
  if (!Package.SettingIsOn(keys::AllowBgFullScreen)) AllowFullScreenOption = false;
}

// Only logos with pictures are counted, but each fills the entry at its own number, so entries
// and count agree only when the logos without pictures come last.
void TConfigForm::ReadLogoEntries() {
  int count = 0;
  for (int n = 0; n < LogoCount; ++n) {
    if (Package.SettingInt(keys::NumberLogo, n) <= 0) continue;
    for (const TEntryKeys& key : kContentKeys) (this->*key.entries)[n] = Package.SettingInt(key.logoKey, n);
    ++count;
  }
  LogoCount = count;
  if (count > 0) {
    ScrTypeLabel->SetCaption(ScrTypeLabel->Caption() + " + Logos");
    HasOverlays = true;
  }
}

// The video window's values take entry 0 and are then the only entry, logos or not.
void TConfigForm::ReadVideoEntry() {
  ScrTypeLabel->SetCaption(ScrTypeLabel->Caption() + " + Video");
  HasOverlays = true;
  for (const TEntryKeys& key : kContentKeys) (this->*key.entries)[0] = Package.SettingInt(key.videoKey);
  LogoCount = 1;
}

void TConfigForm::LoadRegistry() {
  if (!Registry->OpenKey(package::PrefsKeyPathOf(SaverName), false)) return;
  FullScreenChoice = Registry->ReadBool(prefs::BgFullScreen);
  GenChkMute->SetChecked(Registry->ReadBool(prefs::AudioMute));
  for (int n = 0; n < LogoCount; ++n)
    for (const TPreferenceKey& key : kPreferenceKeys) (this->*key.entries)[n] = Registry->ReadInteger(key.key, n);
  Registry->CloseKey();
}

// Without an accessor the package could not be read, and the dialog holds no preferences that
// could be stored. A key that cannot be opened (something else stands in its file's place) is
// an error like any value that cannot be written.
void TConfigForm::SaveRegistry() {
  if (!Registry) return;
  if (!Registry->OpenKey(package::PrefsKeyPathOf(SaverName), true))
    throw base::ERegistryException(
        base::Format(base::msg::RegSetData, package::PreferenceName(package::prefs::BgFullScreen)));
  Registry->WriteBool(prefs::BgFullScreen, FullScreenChoice);
  Registry->WriteBool(prefs::AudioMute, GenChkMute->Checked());
  for (int n = 0; n < LogoCount; ++n)
    for (const TPreferenceKey& key : kPreferenceKeys) Registry->WriteInteger(key.key, n, (this->*key.entries)[n]);
  Registry->CloseKey();
}

void TConfigForm::SetControls() {
  Updating = true;
  SetVisible({Speed, Label40, Label20, Label30, StepH, Label6, StepV, Label7}, false);
  Label6->SetCaption("H-Step");
  BgFull->SetVisible(AllowFullScreenOption);
  GenChkMute->SetVisible(HasAudio);
  BgFull->SetChecked(FullScreenChoice);
  if (HasOverlays) {
    Speed->SetPosition(LogoSpeed[CurrentLogo]);
    StepH->SetPosition(LogoStepH[CurrentLogo]);
    StepV->SetPosition(LogoStepV[CurrentLogo]);
    if (LogoCount != 1) LogoPanel->SetVisible(true);
    ShowMotionControls(LogoMotion[CurrentLogo]);
  }
  Updating = false;
}

void TConfigForm::ShowMotionControls(std::int32_t motion) {
  const package::TMotionBars bars = package::MotionBarsOf(motion);
  if (bars == package::TMotionBars::mbNone) return;
  SetVisible({Speed, Label40, Label20, Label30}, true);
  if (bars == package::TMotionBars::mbSpeedAndSteps) {
    SetVisible({StepH, Label6, StepV, Label7}, true);
  } else if (bars == package::TMotionBars::mbSpeedAndStep) {
    SetVisible({StepH, Label6}, true);
    Label6->SetCaption("  Step");
  }
}

// All three bars are copied, shown or not.
void TConfigForm::GetControls(base::TObject*) {
  if (Updating) return;
  LogoSpeed[CurrentLogo] = Speed->Position();
  LogoStepH[CurrentLogo] = StepH->Position();
  LogoStepV[CurrentLogo] = StepV->Position();
  FullScreenChoice = BgFull->Checked();
}

void TConfigForm::LogoNrBarChange(base::TObject*) {
  CurrentLogo = LogoNrBar->Position();
  LabelLogoNo->SetCaption(std::to_string(CurrentLogo + 1));
  SetControls();
}

void TConfigForm::LoadConfigImage() {
  base::TMemoryStream picture;
  Package.CopyPackageItem(package::format::ItemKeys(package::format::kConfigItem), picture);
  ConfigImage->LoadFromStream(&picture);
}

// The dialog closes after OK in any case, so a failing store is shown here instead of
// escaping the button. The general settings and the preferences are separate keys: one that
// cannot be written does not cost the user the other.
void TConfigForm::BtnOkClick(base::TObject*) {
  platform::RunHandler([this] { ScrSettings->Store(); });
  platform::RunHandler([this] { SaveRegistry(); });
}

void TConfigForm::ScrGeneralChange(base::TObject*) {}

void TConfigForm::FormDestroy(base::TObject*) {
  Package.Close();
  Registry.reset();
}

}  // namespace config
