// The full-screen saver ends on mouse movement by the sensitivity the general settings hold.
#include <gtest/gtest.h>

#include <optional>

#include "backends/sim/sim_application.h"
#include "framework/scrcontrol.h"
#include "framework/scrdialog.h"
#include "framework/scrform.h"
#include "framework/scrsettings.h"
#include "helpers/temp_dirs.h"

namespace {

using framework::TMouseSensitivity;
using framework::TScrMode;

class CountingApp : public platform::sim::SimApplication {
public:
  void Terminate() override {
    // Counts the call before forwarding it, so the base class still carries out the termination.
    ++terminations;
    SimApplication::Terminate();
  }
  int terminations = 0;
};

TEST(SaverSensitivity, MouseMovementEndsTheSaverByTheStoredSensitivity) {
  struct Case {
    std::optional<TMouseSensitivity> stored;  // none: nothing stored, Normal applies
    int moved;                                // pixels to the right of the first position
    bool ends;
  };
  // The pair 6 and 7 pins the Normal limit. Each stored case has the opposite result to Normal: 3
  // pixels would not end it there, 20 or 5000 would, so a setting that went unread fails the test.
  const Case cases[] = {
      {std::nullopt, 6, false}, {std::nullopt, 7, true},
      {TMouseSensitivity::High, 3, true},     {TMouseSensitivity::Low, 20, false},
      {TMouseSensitivity::IgnoreMouseMovement, 5000, false},
  };
  for (const Case& c : cases) {
    // Declared first in the loop body, so it is destroyed last, after the application and the
    // forms.
    testhelpers::TempDirs dirs;
    if (c.stored) {
      framework::TScrSettings settings(nullptr);
      settings.MouseThresholdIndex = static_cast<int>(*c.stored);
      settings.Store();
    }
    CountingApp app;
    framework::TScrForms forms({'s', std::nullopt});
    auto* dialog = new framework::TScrDialog(&forms, "Dialog", 10, 10);
    dialog->Purpose = TScrMode::smConfig;
    new framework::TScrControl(dialog);
    auto* saver = new framework::TScrForm(&forms);
    saver->Purpose = TScrMode::smSaver;
    app.Clock().AdvanceTo(0);
    // Without this check, the cases that expect no ending would also pass if the saver had never
    // appeared.
    ASSERT_TRUE(saver->Showing());
    saver->Window().OnMouseMove(100, 100);
    saver->Window().OnMouseMove(100 + c.moved, 100);
    // Any number of Terminate calls counts as ending.
    EXPECT_EQ(app.terminations > 0, c.ends)
        << "sensitivity " << (c.stored ? static_cast<int>(*c.stored) : -1) << ", moved " << c.moved;
  }
}

}  // namespace
