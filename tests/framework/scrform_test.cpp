/*
 * Shows and destroys a form on the simulated application and checks the window it gets, its colour
 * and what happens when a handler throws. The probe form logs its handler calls in one list, so a
 * single comparison proves both their order and their number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/exceptions.h"
#include "framework/scrform.h"
#include "backends/sim/sim_application.h"

namespace {

class TProbeForm : public framework::TScrForm {
public:
  using framework::TScrForm::TScrForm;
  std::vector<std::string> calls;
  bool failShow = false;

protected:
  void FormShow(base::TObject* sender) override {
    // Taking the size inside the handler proves that the form has its window's size before
    // FormShow runs.
    calls.push_back("show " + std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight()));
    EXPECT_EQ(sender, this);
    if (failShow) throw base::EConvertError("'x' is not a valid integer value");
  }
  void FormDestroy(base::TObject*) override { calls.push_back("destroy"); }
};

TEST(ScrForm, ShowTakesTheSaverWindowAndItsSizeThenRunsFormShowOnce) {
  platform::sim::SimApplication app({64, 40});
  TProbeForm form(nullptr);
  form.Purpose = framework::TScrMode::smSaver;
  form.SetColor(0x00FF00);  // a designed colour, shown until the form paints
  form.Show();
  form.Show();
  auto& window = dynamic_cast<platform::sim::SimWindow&>(form.Window());
  EXPECT_TRUE(window.Visible());
  // The last pixel of a 64x40 screen, so the colour must have filled the window to its far corner.
  EXPECT_EQ(window.Screen().GetPixel(63, 39), gfx::PixelFromColor(0x00FF00));
  window.Expose({10, 10, 64, 40});  // an area the window lost gets the colour again
  EXPECT_EQ(window.Screen().GetPixel(63, 39), gfx::PixelFromColor(0x00FF00));
  form.SetColor(gfx::clBlack);
  EXPECT_EQ(window.Screen().GetPixel(0, 0), gfx::kBlackPixel);
  form.Destroy();
  form.Destroy();
  // The repeated Show and Destroy calls must leave no second entry.
  EXPECT_EQ(form.calls, (std::vector<std::string>{"show 64x40", "destroy"}));
}

TEST(ScrForm, ExceptionsFromItsHandlersGoToTheStandardHandler) {
  platform::sim::SimApplication app({8, 8});
  TProbeForm form(nullptr);
  form.failShow = true;
  testing::internal::CaptureStderr();
  form.Show();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Saverengine: 'x' is not a valid integer value.\n");
  // The application gets the bare message; the program name and the full stop are on stderr only.
  EXPECT_EQ(app.ShownErrors(), std::vector<std::string>{"'x' is not a valid integer value"});
  // A throwing FormShow does not undo the showing.
  EXPECT_TRUE(form.Showing());
}

}  // namespace
