#pragma once
// The configuration dialog, the main form. It carries the run-mode dispatcher. Its
// "Information" page shows the content's picture, texts and kind of display, and edits the
// user's preferences (full-screen backgrounds, the logo or video motion values); its "General"
// page holds the framework's general settings and the music mute switch. It reads the content
// package itself and writes the preferences key when OK is pressed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "components/controls.h"
#include "framework/scrcontrol.h"
#include "framework/scrdialog.h"
#include "framework/scrgeneral.h"
#include "framework/scrmonitor.h"
#include "framework/scrsettings.h"
#include "package/package.h"
#include "package/registry.h"
#include "support/JpgImg/jpgimg.h"

namespace config {

// The dialog holds the preferences of this many logo entries (numbers 0 to 9).
inline constexpr int kMaxLogoEntries = package::format::kPrefsLogoCount;

class TConfigForm : public framework::TScrDialog {
public:
  explicit TConfigForm(base::TComponent* owner);

  components::TPageControl* PageControl;
  components::TTabSheet* GeneralTab;
  components::TTabSheet* OptionsTab;

  framework::TScrGeneral* ScrGeneral;
  components::TLabel* GenTxtCornersOk;
  components::TLabel* GenTxtCornersBad;
  components::TLabel* GenTxtCornersNT;
  framework::TScrMonitor* GenCornersMonitor;
  components::TGroupBox* GenGrpOptions;
  components::TLabel* GenTxtSensitivity;
  components::TComboBox* GenCmbSensitivity;
  components::TLabel* GenTxtWait;
  components::TEdit* GenEdtWait;
  components::TUpDown* GenUpdWait;
  components::TComboBox* GenCmbWait;
  components::TLabel* GenTxtWaitTwo;
  components::TCheckBox* GenChkMute;
  components::TCheckBox* GenChkActive;

  components::TPanel* Panel1;
  components::TPanel* BitmapPanel;
  support::TJPEGImage* ConfigImage;
  components::TLabel* Label1;
  components::TPanel* Panel2;
  components::TLabel* ScrTypeLabel;
  components::TPanel* LogoPanel;
  components::TLabel* Label8;
  components::TTrackBar* LogoNrBar;
  components::TLabel* LabelLogoNo;
  components::TLabel* Label40;
  components::TTrackBar* Speed;
  components::TLabel* Label20;
  components::TLabel* Label30;
  components::TLabel* Label6;
  components::TTrackBar* StepH;
  components::TLabel* Label7;
  components::TTrackBar* StepV;
  components::TCheckBox* BgFull;
  components::TPanel* Panel3;
  components::TLabel* Label2;
  components::TLabel* Label3;
  components::TLabel* Label4;
  components::TLabel* Label5;
  components::TButton* BtnOk;
  components::TButton* BtnCancel;

  framework::TScrSettings* ScrSettings;
  framework::TScrControl* ScrControl;

  // The package in memory (its stream is the dialog's PackageMemory) and the preferences key's
  // accessor, both set up by FormShow and freed by FormDestroy.
  package::TPackage Package;
  std::string SaverName;
  std::unique_ptr<package::TRegistry> Registry;

  bool HasAudio = false;
  bool HasBackgrounds = false;
  bool AllowFullScreenOption = true;
  bool FullScreenChoice = false;
  bool HasOverlays = false;
  // 0 to kMaxLogoEntries.
  int LogoCount = 0;
  int CurrentLogo = 0;
  std::array<std::int32_t, kMaxLogoEntries> LogoSpeed{};
  std::array<std::int32_t, kMaxLogoEntries> LogoStepH{};
  std::array<std::int32_t, kMaxLogoEntries> LogoStepV{};
  std::array<std::int32_t, kMaxLogoEntries> LogoMotion{};
  // Set while values move into the controls, so their change events do not copy them back.
  bool Updating = false;

  void GetDataFromList();
  void LoadRegistry();
  void SaveRegistry();
  void SetControls();
  void GetControls(base::TObject* sender);
  void LogoNrBarChange(base::TObject* sender);
  void LoadConfigImage();
  void BtnOkClick(base::TObject* sender);
  void ScrGeneralChange(base::TObject* sender);

protected:
  void FormShow(base::TObject* sender) override;
  void FormDestroy(base::TObject* sender) override;

private:
  void CreateGeneralPage();
  void CreateInformationPage();
  void CreateOptionsArea();
  void CreateButtons();
  void ReadLogoEntries();
  void ReadVideoEntry();
  void ShowMotionControls(std::int32_t motion);
};

}  // namespace config
