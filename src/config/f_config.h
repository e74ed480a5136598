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
inline constexpr int kMaxLogoEntries = package::kPrefsLogoCount;

class TConfigForm : public framework::TScrDialog {
public:
  explicit TConfigForm(base::TComponent* owner);

  platform::TPageControl* PageControl;
  platform::TTabSheet* GeneralTab;
  platform::TTabSheet* OptionsTab;

  framework::TScrGeneral* ScrGeneral;
  platform::TLabel* GenTxtCornersOk;
  platform::TLabel* GenTxtCornersBad;
  platform::TLabel* GenTxtCornersNT;
  framework::TScrMonitor* GenCornersMonitor;
  platform::TGroupBox* GenGrpOptions;
  platform::TLabel* GenTxtSensitivity;
  platform::TComboBox* GenCmbSensitivity;
  platform::TLabel* GenTxtWait;
  platform::TEdit* GenEdtWait;
  platform::TUpDown* GenUpdWait;
  platform::TComboBox* GenCmbWait;
  platform::TLabel* GenTxtWaitTwo;
  platform::TCheckBox* GenChkMute;
  platform::TCheckBox* GenChkActive;

  platform::TPanel* Panel1;
  platform::TPanel* BitmapPanel;
  support::TJPEGImage* ConfigImage;
  platform::TLabel* Label1;
  platform::TPanel* Panel2;
  platform::TLabel* ScrTypeLabel;
  platform::TPanel* LogoPanel;
  platform::TLabel* Label8;
  platform::TTrackBar* LogoNrBar;
  platform::TLabel* LabelLogoNo;
  platform::TLabel* Label40;
  platform::TTrackBar* Speed;
  platform::TLabel* Label20;
  platform::TLabel* Label30;
  platform::TLabel* Label6;
  platform::TTrackBar* StepH;
  platform::TLabel* Label7;
  platform::TTrackBar* StepV;
  platform::TCheckBox* BgFull;
  platform::TPanel* Panel3;
  platform::TLabel* Label2;
  platform::TLabel* Label3;
  platform::TLabel* Label4;
  platform::TLabel* Label5;
  platform::TButton* BtnOk;
  platform::TButton* BtnCancel;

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
