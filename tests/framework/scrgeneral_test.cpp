/*
 * Checks the panel that carries values between the controls of a general page and a settings
 * object. The dialog below creates the controls by name, some hidden or disabled. Setup fills them
 * from the settings without raising OnChange, and from then on each edit of a setting goes back
 * into that same object and raises OnChange. The last test takes the whole way through ShowModal:
 * load the stored settings, set up the panel, run FormShow, enter the modal loop.
 */
#include "framework/scrgeneral.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "backends/sim/sim_application.h"
#include "framework/scrdialog.h"
#include "framework/scrmonitor.h"
#include "framework/scrsettings.h"
#include "helpers/temp_dirs.h"

namespace {

using components::TCornerAction;

// The general page as a configuration dialog designs it, each control left out on request.
class TGeneralDialog : public framework::TScrDialog {
public:
  // Controls named in leaveOut are not created and their pointers stay null. The set is stored
  // before the body runs because Add looks names up in it.
  explicit TGeneralDialog(std::set<std::string> leaveOut = {})
      : TScrDialog(nullptr, "GeneralDialog", 373, 425), leaveOut_(std::move(leaveOut)) {
    ScrGeneral = new framework::TScrGeneral(this, Form, "ScrGeneral", {0, 0, 357, 357});
    ScrGeneral->AllowMute = false;
    ScrGeneral->OnChange = [this](base::TObject* sender) {
      // The sender is the panel, not the control that was edited.
      EXPECT_EQ(sender, ScrGeneral);
      ++changes;
    };
    Ok = Hidden(Add<components::TLabel>("GenTxtCornersOk"));
    Bad = Hidden(Add<components::TLabel>("GenTxtCornersBad"));
    NT = Add<components::TLabel>("GenTxtCornersNT");
    Monitor = Add<framework::TScrMonitor>("GenCornersMonitor");
    Sensitivity = Disabled(Add<components::TComboBox>("GenCmbSensitivity"));
    // The order matters: an item's position is the MouseThresholdIndex it stands for, from 0 for
    // "High" to 3 for "Ignore mouse movement".
    if (Sensitivity) Sensitivity->Items = {"High", "Normal", "Low", "Ignore mouse movement"};
    Edit = Disabled(Add<components::TEdit>("GenEdtWait"));
    UpDown = Disabled(Add<components::TUpDown>("GenUpdWait"));
    // Edit has to be created before this line, since the arrows take its pointer here.
    if (UpDown) UpDown->Associate = Edit;
    Unit = Disabled(Add<components::TComboBox>("GenCmbWait"));
    // Position 0 counts the delay in seconds, position 1 in minutes.
    if (Unit) Unit->Items = {"seconds", "minutes"};
    Mute = Add<components::TCheckBox>("GenChkMute");
    Active = Hidden(Add<components::TCheckBox>("GenChkActive"));
    // Starts checked, so the first test can see Setup clear it.
    if (Active) Active->SetChecked(true);
    ScrSettings = new framework::TScrSettings(this);
  }

  framework::TScrGeneral* ScrGeneral;
  components::TLabel *Ok, *Bad, *NT;
  framework::TScrMonitor* Monitor;
  components::TComboBox *Sensitivity, *Unit;
  components::TEdit* Edit;
  components::TUpDown* UpDown;
  components::TCheckBox *Mute, *Active;
  framework::TScrSettings* ScrSettings;
  int changes = 0;
  std::vector<std::string> calls;

protected:
  void FormShow(base::TObject*) override {
    // The logged values show that the settings were loaded and the panel filled before this
    // handler ran. It needs the sensitivity box, so a dialog without one must not be shown.
    calls.push_back("show " + std::to_string(ScrSettings->MouseThresholdIndex) + " " +
                    Sensitivity->Caption());
  }

private:
  template <class T>
  T* Add(const std::string& name) {
    // The dialog is the owner and the panel only the parent, which is why a control can outlive
    // the panel.
    return leaveOut_.contains(name) ? nullptr : new T(this, ScrGeneral, name, {});
  }
  // Hidden and Disabled hand a null pointer through, so the constructor can wrap Add without
  // asking whether the control was left out.
  template <class T>
  static T* Hidden(T* control) {
    if (control) control->SetVisible(false);
    return control;
  }
  template <class T>
  static T* Disabled(T* control) {
    if (control) control->SetEnabled(false);
    return control;
  }

  std::set<std::string> leaveOut_;
};

TEST(ScrGeneral, SetupShowsTheSettingsAndSaysHotCornersNeedAnAgent) {
  for (bool allowMute : {false, true}) {
    TGeneralDialog dialog;
    dialog.ScrGeneral->AllowMute = allowMute;
    framework::TScrSettings settings(nullptr);
    settings.MouseThresholdIndex = 2;
    settings.DisableActiveConfig = false;
    settings.Corners = {TCornerAction::caNow, TCornerAction::caNone, TCornerAction::caNever,
                        TCornerAction::caNone};
    dialog.ScrGeneral->Setup(settings);
    EXPECT_FALSE(dialog.Ok->Visible());
    EXPECT_TRUE(dialog.Bad->Visible());
    EXPECT_FALSE(dialog.NT->Visible());
    EXPECT_FALSE(dialog.Monitor->Enabled());
    // Screen corner values double as indexes into Corners.
    for (int corner = 0; corner < 4; ++corner)
      EXPECT_EQ(dialog.Monitor->Corner(components::TScreenCorner(corner)), settings.Corners[corner]);
    EXPECT_EQ(dialog.Sensitivity->Caption(), "Low");
    EXPECT_FALSE(dialog.Sensitivity->Enabled()) << "the design's state stays";
    // The delay was left at its default of 100, which is not a whole number of minutes and so
    // shows in seconds.
    EXPECT_EQ(dialog.Edit->Caption(), "100");
    EXPECT_EQ(dialog.Unit->Caption(), "seconds");
    EXPECT_FALSE(dialog.UpDown->Enabled());
    EXPECT_EQ(dialog.Mute->Visible(), allowMute);
    EXPECT_FALSE(dialog.Active->Checked());
    EXPECT_FALSE(dialog.Active->Visible());
    EXPECT_EQ(dialog.changes, 0) << "filling the controls is no edit";
  }
}

TEST(ScrGeneral, StoredValuesOutOfRangeShowSensibly) {
  struct Case {
    int index;
    int delay;
    const char* sensitivity;
    const char* count;
    const char* unit;
  };
  // Whole minutes are shown as minutes: 120 / 60 = 2 and 6000 / 60 = 100. 90 and 150 leave a
  // remainder of 30 and stay in seconds, as does the largest int with a remainder of 7. Zero stays
  // in seconds too, and a negative delay shows as 0. An index outside 0 to 3 shows as "Normal".
  const Case cases[] = {
      {0, 120, "High", "2", "minutes"},
      {3, 90, "Ignore mouse movement", "90", "seconds"},
      {-1, 0, "Normal", "0", "seconds"},
      {4, -30, "Normal", "0", "seconds"},
      {1000, 6000, "Normal", "100", "minutes"},
      {1, 150, "Normal", "150", "seconds"},  // beyond the arrows' designed 100: shown, not clamped
      {1, std::numeric_limits<int>::max(), "Normal", "2147483647", "seconds"},
  };
  for (const Case& c : cases) {
    TGeneralDialog dialog;
    framework::TScrSettings settings(nullptr);
    settings.MouseThresholdIndex = c.index;
    settings.PasswordDelay = c.delay;
    dialog.ScrGeneral->Setup(settings);
    EXPECT_EQ(dialog.Sensitivity->Caption(), c.sensitivity) << c.index;
    EXPECT_EQ(dialog.Edit->Caption(), c.count) << c.delay;
    EXPECT_EQ(std::to_string(dialog.UpDown->Position()), c.count) << c.delay;
    EXPECT_EQ(dialog.Unit->Caption(), c.unit) << c.delay;
  }
}

TEST(ScrGeneral, UserEditsUpdateTheSettingsAndRaiseOnChange) {
  TGeneralDialog dialog;
  framework::TScrSettings settings(nullptr);
  settings.PasswordDelay = 120;
  dialog.ScrGeneral->Setup(settings);

  dialog.Sensitivity->SetItemIndex(0);
  EXPECT_EQ(settings.MouseThresholdIndex, 0);
  EXPECT_EQ(dialog.changes, 1);

  // Setup disabled the monitor, so it is enabled here for the clicks to count.
  dialog.Monitor->SetEnabled(true);
  dialog.Monitor->ClickCorner(components::scBottomRight);
  // Two clicks take the corner from its default caNone to caNever, and each raises OnChange: 1 + 2
  // = 3.
  dialog.Monitor->ClickCorner(components::scBottomRight);
  EXPECT_EQ(settings.Corners[components::scBottomRight], TCornerAction::caNever);
  EXPECT_EQ(dialog.changes, 3);

  // 120 seconds were set up as 2 minutes, so the unit is still minutes and 5 means 5 * 60 = 300.
  dialog.UpDown->SetPosition(5);
  EXPECT_EQ(settings.PasswordDelay, 300) << "5 minutes";
  // Changing the unit keeps the count and reads it anew; 300 seconds are not converted.
  dialog.Unit->SetItemIndex(0);
  EXPECT_EQ(settings.PasswordDelay, 5) << "5 seconds";
  // The upper limit is raised first so that the position can go beyond the designed 100.
  dialog.UpDown->Max = std::numeric_limits<int>::max();
  dialog.UpDown->SetPosition(std::numeric_limits<int>::max());
  // The largest int times 60 does not fit an int, so the delay must stop at the largest value
  // instead of wrapping round.
  dialog.Unit->SetItemIndex(1);
  EXPECT_EQ(settings.PasswordDelay, std::numeric_limits<int>::max()) << "minutes past the range";
  EXPECT_EQ(dialog.changes, 7);

  // The box was checked by the default DisableActiveConfig, so one click clears both. Being hidden
  // does not stop Click.
  dialog.Active->Click();
  EXPECT_FALSE(settings.DisableActiveConfig);
  EXPECT_EQ(dialog.changes, 8);

  dialog.Mute->Click();
  EXPECT_EQ(dialog.changes, 8) << "the mute box is the dialog's own";

  // The combo box belongs to the dialog and lives on, so the panel must have let go of it for the
  // next edit to be harmless.
  delete dialog.ScrGeneral;
  dialog.Sensitivity->SetItemIndex(2);
  EXPECT_EQ(settings.MouseThresholdIndex, 0) << "a gone panel copies nothing";
  EXPECT_EQ(dialog.changes, 8);
}

TEST(ScrGeneral, ControlsTheFormLacksAreLeftOut) {
  const std::set<std::string> all = {"GenTxtCornersOk",   "GenTxtCornersBad", "GenTxtCornersNT",
                                     "GenCornersMonitor", "GenCmbSensitivity", "GenEdtWait",
                                     "GenUpdWait",        "GenCmbWait",        "GenChkMute",
                                     "GenChkActive"};
  {
    // With every control missing, Setup has nothing to fill and still has to return normally.
    TGeneralDialog bare(all);
    framework::TScrSettings settings(nullptr);
    bare.ScrGeneral->Setup(settings);
    EXPECT_EQ(bare.changes, 0);
  }
  {
    TGeneralDialog noArrows({"GenUpdWait"});
    framework::TScrSettings settings(nullptr);
    settings.PasswordDelay = 120;
    noArrows.ScrGeneral->Setup(settings);
    EXPECT_EQ(noArrows.Edit->Caption(), "2");
    noArrows.Unit->SetItemIndex(0);
    EXPECT_EQ(settings.PasswordDelay, 2) << "the count shown, now in seconds";
  }
  {
    TGeneralDialog noUnit({"GenCmbWait"});
    framework::TScrSettings settings(nullptr);
    // The same 120 that shows as 2 with a unit box stays 120 here, and the arrows' 30 is stored as
    // 30 seconds.
    settings.PasswordDelay = 120;
    noUnit.ScrGeneral->Setup(settings);
    EXPECT_EQ(noUnit.Edit->Caption(), "120") << "without a unit choice, seconds";
    noUnit.UpDown->SetPosition(30);
    EXPECT_EQ(settings.PasswordDelay, 30);
  }
}

TEST(ScrGeneral, ShowModalLoadsSetsUpShowsThenRuns) {
  // Comes before the application and the settings, so that Store below writes into this test's own
  // folder.
  testhelpers::TempDirs dirs;
  platform::sim::SimApplication app;
  framework::TScrSettings stored(nullptr);
  // Both values differ from the defaults of 1 and 100, so seeing them in the dialog proves a load.
  stored.MouseThresholdIndex = 0;
  stored.PasswordDelay = 7;
  stored.Store();

  TGeneralDialog dialog;
  // Created after the dialog's own settings component, which makes it the second: it is loaded but
  // not edited.
  auto* second = new framework::TScrSettings(&dialog);
  // Plays the user: it runs when the modal loop would, makes one edit and closes the dialog with
  // mrOk.
  app.OnModal = [&](components::TForm& form) {
    EXPECT_EQ(&form, dialog.Form);
    dialog.calls.push_back("modal " + dialog.Edit->Caption());
    dialog.Sensitivity->SetItemIndex(2);
    form.SetModalResult(components::TModalResult::mrOk);
  };
  EXPECT_EQ(dialog.ShowModal(), components::TModalResult::mrOk);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"show 0 High", "modal 7"}));
  EXPECT_EQ(second->PasswordDelay, 7) << "every settings component is loaded";
  EXPECT_EQ(dialog.ScrSettings->MouseThresholdIndex, 2) << "the panel edits the first";
  EXPECT_EQ(second->MouseThresholdIndex, 0);
}

}  // namespace
