// The control model's own rules, which every backend's views follow: an up-down's arrows, the
// keys a dialog answers, closing it, and clicks on the hot-corner picture.
#include "components/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using components::TButton;
using components::TCornerAction;
using components::TDialogKey;
using components::TForm;
using components::TModalResult;
using components::TMonitorControl;
using components::TPanel;
using components::TUpDown;

// A step that would pass an end stops there or, when wrapping, lands on the opposite end whatever
// its size: 5 + 3 in 2..5 gives 2, not a remainder carried on. Reaching the end exactly is no
// wrap, so 9 + 1 in 0..10 stays 10.
TEST(UpDown, ArrowsStepClampOrWrapAtTheEnds) {
  struct Case {
    int min, max;
    bool wrap;
    int start, delta, expected;
  };
  const Case cases[] = {
      {0, 10, false, 5, 1, 6},  {0, 10, false, 10, 1, 10}, {0, 10, false, 0, -1, 0},
      {0, 10, true, 10, 1, 0},  {0, 10, true, 0, -1, 10},  {0, 10, true, 9, 1, 10},
      {2, 5, true, 5, 3, 2},    {2, 5, true, 2, -4, 5},    {3, 3, true, 3, 1, 3},
  };
  for (const Case& c : cases) {
    TUpDown upDown(nullptr, nullptr, "UpDown", {});
    upDown.Min = c.min;
    upDown.Max = c.max;
    upDown.Wrap = c.wrap;
    upDown.SetPosition(c.start);
    int changes = 0;
    // Attached after the start position is set, so that just the step itself is counted.
    upDown.OnChange = [&](base::TObject*) { ++changes; };
    upDown.Step(c.delta);
    EXPECT_EQ(upDown.Position(), c.expected)
        << c.min << ".." << c.max << (c.wrap ? " wrapping" : "") << " from " << c.start << " by " << c.delta;
    // A step that leaves the value as it was, such as 10 + 1 clamped to 10 or the range 3..3
    // wrapping onto itself, must not report a change.
    EXPECT_EQ(changes, c.expected == c.start ? 0 : 1) << "from " << c.start << " by " << c.delta;
  }
}

// A form with an OK button (default) and a Cancel button (cancel) inside a panel, each
// counting its clicks.
struct KeyForm {
  // The order of these members matters: the panel takes the form's address as its parent and the
  // buttons take the panel's, and members are built from top to bottom.
  TForm form{nullptr, "Form", 200, 100};
  TPanel panel{nullptr, &form, "Panel", {0, 60, 200, 40}};
  TButton ok{nullptr, &panel, "Ok", {10, 10, 75, 23}};
  TButton cancel{nullptr, &panel, "Cancel", {100, 10, 75, 23}};
  std::vector<std::string> clicks;

  KeyForm() {
    // Default and Cancel decide which key presses a button; ModalResult is what the click then
    // gives the form. The cases rely on both.
    ok.Default = true;
    ok.ModalResult = TModalResult::mrOk;
    cancel.Cancel = true;
    cancel.ModalResult = TModalResult::mrCancel;
    for (TButton* button : {&ok, &cancel})
      button->OnClick = [this, button](base::TObject*) { clicks.push_back(button->Name()); };
  }
};

TEST(DialogKeys, ReturnAndEscapePressTheirVisibleEnabledButton) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each receives the
    // form it changes.
    void (*arrange)(KeyForm&);
    TDialogKey key;
    // What KeyPressed returns. Return with no button to press is not used, while Escape is used
    // even then, since it closes the dialog.
    bool used;
    // Tells a pressed button from a mere closing: with Cancel hidden, Escape still gives mrCancel
    // but this list stays empty.
    std::vector<std::string> clicks;
    TModalResult result;
  };
  const Case cases[] = {
      {"Return", [](KeyForm&) {}, TDialogKey::Return, true, {"Ok"}, TModalResult::mrOk},
      {"Escape", [](KeyForm&) {}, TDialogKey::Escape, true, {"Cancel"}, TModalResult::mrCancel},
      {"Return, OK disabled", [](KeyForm& f) { f.ok.SetEnabled(false); }, TDialogKey::Return, false, {},
       TModalResult::mrNone},
      {"Return, OK hidden", [](KeyForm& f) { f.ok.SetVisible(false); }, TDialogKey::Return, false, {},
       TModalResult::mrNone},
      {"Escape, Cancel hidden: the dialog closes", [](KeyForm& f) { f.cancel.SetVisible(false); },
       TDialogKey::Escape, true, {}, TModalResult::mrCancel},
      {"Escape, no cancel button but a disabled one", [](KeyForm& f) { f.cancel.SetEnabled(false); },
       TDialogKey::Escape, true, {}, TModalResult::mrCancel},
      {"Return, OK disabled, Cancel also default",
       [](KeyForm& f) {
         f.ok.SetEnabled(false);
         f.cancel.Default = true;
       },
       TDialogKey::Return, true, {"Cancel"}, TModalResult::mrCancel},
  };
  for (const Case& c : cases) {
    // A new form for each case, because the modal result and the recorded clicks would otherwise
    // carry over.
    KeyForm f;
    c.arrange(f);
    EXPECT_EQ(f.form.KeyPressed(c.key), c.used) << c.name;
    EXPECT_EQ(f.clicks, c.clicks) << c.name;
    EXPECT_EQ(f.form.ModalResult(), c.result) << c.name;
  }
}

TEST(DialogKeys, ClosingCancelsWithoutPressingAButtonAndKeepsAResultAlreadySet) {
  KeyForm f;
  f.form.Close();
  EXPECT_EQ(f.form.ModalResult(), TModalResult::mrCancel);
  EXPECT_TRUE(f.clicks.empty());

  // The second form already has mrOk from its OK button when it is closed, and closing must not
  // turn that into mrCancel.
  KeyForm pressed;
  pressed.form.KeyPressed(TDialogKey::Return);
  pressed.form.Close();
  EXPECT_EQ(pressed.form.ModalResult(), TModalResult::mrOk);
}

TEST(MonitorControl, ClicksOnACornersAreaStepItsActionAndNothingElseDoes) {
  // A 90 x 100 window: the case is the top 80 rows, each corner's area a third of it.
  constexpr int kWidth = 90, kHeight = 100;
  struct Case {
    int x, y;
    // The corner looked at after the click. For a miss it is the nearest one, which must still be
    // caNone.
    components::TScreenCorner corner;
    bool hits;
  };
  // A third of 90 columns is 30, so columns 0 to 29 and 60 to 89 count. A third of 80 rows is
  // 26.67: row 26 is still inside and row 27 is not, and from below the area starts at row 54.
  // Rows from 80 on belong to the stand, and column 90 is already outside the window.
  const Case cases[] = {
      {0, 0, components::scTopLeft, true},        {29, 26, components::scTopLeft, true},
      {60, 0, components::scTopRight, true},      {89, 26, components::scTopRight, true},
      {89, 79, components::scBottomRight, true},  {0, 54, components::scBottomLeft, true},
      {30, 0, components::scTopLeft, false},      {0, 27, components::scTopLeft, false},
      {59, 79, components::scBottomRight, false}, {0, 80, components::scBottomLeft, false},
      {89, 99, components::scBottomRight, false}, {-1, 0, components::scTopLeft, false},
      {90, 0, components::scTopRight, false},
  };
  for (const Case& c : cases) {
    TMonitorControl monitor(nullptr, nullptr, "Monitor", {});
    int changes = 0;
    monitor.OnChange = [&](base::TObject*) { ++changes; };
    monitor.ClickAt(kWidth, kHeight, c.x, c.y);
    EXPECT_EQ(monitor.Corner(c.corner), c.hits ? TCornerAction::caNow : TCornerAction::caNone)
        << "click at " << c.x << "," << c.y;
    // Misses must be silent as well as without effect.
    EXPECT_EQ(changes, c.hits ? 1 : 0) << "click at " << c.x << "," << c.y;
  }
}

TEST(MonitorControl, ACornerStepsThroughNowNeverNoneAndADisabledControlIgnoresClicks) {
  TMonitorControl monitor(nullptr, nullptr, "Monitor", {});
  std::vector<TCornerAction> seen;
  // Three clicks on the same corner go once round the cycle, from none through now and never back
  // to none.
  for (int click = 0; click < 3; ++click) {
    monitor.ClickAt(90, 100, 89, 0);
    seen.push_back(monitor.Corner(components::scTopRight));
  }
  EXPECT_EQ(seen, (std::vector{TCornerAction::caNow, TCornerAction::caNever, TCornerAction::caNone}));

  // The corner is back at caNone, so a click that got through would show up as caNow.
  monitor.SetEnabled(false);
  monitor.ClickAt(90, 100, 89, 0);
  EXPECT_EQ(monitor.Corner(components::scTopRight), TCornerAction::caNone);
  // Empty windows have no corners to click.
  monitor.SetEnabled(true);
  // Size 0 x 0 and then 1 x 0: a corner area without any extent cannot contain even the point 0,0.
  monitor.ClickAt(0, 0, 0, 0);
  monitor.ClickAt(1, 0, 0, 0);
  EXPECT_EQ(monitor.Corner(components::scTopLeft), TCornerAction::caNone);
}

}  // namespace
