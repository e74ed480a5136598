// How a designed dialog is laid out for another font: the design's scale, and controls made to
// hold their text.
#include "components/dialog_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using components::FitText;
using components::TAlignment;
using components::TControlBounds;
using components::TDialogScale;
using components::TTextSize;

// Turns the bounds into one string, so that a failed comparison prints all four numbers at once.
std::string Text(TControlBounds b) {
  return "{" + std::to_string(b.Left) + "," + std::to_string(b.Top) + "," + std::to_string(b.Width) + "," +
         std::to_string(b.Height) + "}";
}

TEST(DialogScale, FollowsTheFontsLettersAndLineAgainstTheDesignFont) {
  // At the design font's own measures both factors are 1 and the bounds come back unchanged.
  const TDialogScale same = TDialogScale::ForFont(components::kDesignLetterWidth, components::kDesignLineHeight);
  EXPECT_EQ(Text(same.Apply({40, 48, 29, 21})), "{40,48,29,21}");
  // A 9-point font at 144 dpi: letters 10 pixels on average, lines 22 pixels.
  const TDialogScale large = TDialogScale::ForFont(10, 22);
  // Across, 11 * 10 / 5.5 = 20; down, 13 * 22 / 13 = 22. The two directions have separate factors,
  // letters for X and lines for Y.
  EXPECT_DOUBLE_EQ(large.X, 10 / 5.5);
  EXPECT_DOUBLE_EQ(large.Y, 22 / 13.0);
  EXPECT_EQ(Text(large.Apply({11, 13, 0, 0})), "{20,22,0,0}") << "a size of 0 stays 0: sized by the content";
}

TEST(DialogScale, ControlsThatTouchInTheDesignTouchAtAnyScale) {
  // The wait edit and its arrows, the OK and Cancel buttons' gap, a page and its panel.
  for (double x = 1.0; x <= 2.5; x += 0.03125) {
    // Different factors for the two axes keep one from standing in for the other. The loop's step
    // of 1/32 is exact in binary, so it does reach 2.5.
    const TDialogScale scale{x, x * 0.9};
    // In the design the edit ends at 40 + 29 = 69, where its neighbour starts. Edges have to be
    // scaled, not sizes: at 1.09375, rounding left and width apart gives 44 + 32 = 76, while the
    // neighbour starts at 75.
    const TControlBounds edit = scale.Apply({40, 48, 29, 21}), after = scale.Apply({69, 48, 16, 21});
    EXPECT_EQ(edit.Left + edit.Width, after.Left) << "scale " << x;
    const TControlBounds panel = scale.Apply({13, 8, 329, 337}), below = scale.Apply({13, 345, 329, 10});
    EXPECT_EQ(panel.Top + panel.Height, below.Top) << "scale " << x;
  }
}

// A control of the kind with the design bounds, already scaled, in a 300 x 200 parent; its
// text measures 50 x 15 on one line, and wraps to 15 pixels a line at 30 pixels a word.
struct Fit {
  components::TControlKind kind;
  TAlignment alignment = TAlignment::taLeftJustify;
  // boxRight is applied to check boxes alone; Fitted ignores it for the other kinds.
  bool wrap = false, boxRight = false;
  TControlBounds bounds;
  // What the control needs around its text, added to the measured size: {17, 2} makes 50 x 15 into
  // 67 x 17.
  components::TTextFrame frame = {};
};

// Builds the control described, gives it the measure below and returns the bounds FitText works
// out. The control is handed to the local owner, so nothing here deletes it.
TControlBounds Fitted(const Fit& f) {
  base::TComponent owner(nullptr);
  components::TControl* control;
  // BoxRight is set through the check box class, so this kind cannot be made as a plain TControl.
  if (f.kind == components::TControlKind::CheckBox) {
    auto* box = new components::TCheckBox(&owner, nullptr, "Box", f.bounds);
    box->BoxRight = f.boxRight;
    control = box;
  } else {
    control = new components::TControl(&owner, nullptr, "Control", f.kind, f.bounds);
  }
  control->Alignment = f.alignment;
  control->WordWrap = f.wrap;
  const components::TTextMeasure measure = [](int wrapWidth) {
    // A wrap width of 0 or less asks for the text on one line. Below 50 the answer is two lines as
    // wide as the longest word, even when less than 30 was asked for; that is why a label 20 wide
    // ends up 30 wide.
    if (wrapWidth <= 0 || wrapWidth >= 50) return TTextSize{50, 15};
    return TTextSize{30, 30};
  };
  return FitText(*control, f.bounds, measure, f.frame, 300, 200);
}

TEST(FitText, ControlsGrowToTheirTextAwayFromTheEdgeItIsAlignedTo) {
  using K = components::TControlKind;
  struct Case {
    const char* name;
    Fit fit;
    const char* expected;
  };
  // The missing width is added on the side away from the alignment: a centred label 40 wide needs
  // 10 more and moves left by 5, a right-aligned one by all 10. The button needs 58, 18 more than
  // it has, and moves from 100 to 91. An edit keeps its width of 30 and takes just the height, 15
  // + 8 = 23. Last, the result is held in the 300 x 200 parent: 280 + 50 passes the right edge, so
  // the label moves to 250.
  const Case cases[] = {
      {"auto-sized label", {K::Label, {}, false, false, {10, 20, 0, 0}}, "{10,20,50,15}"},
      {"label wide enough", {K::Label, {}, false, false, {10, 20, 80, 13}}, "{10,20,80,15}"},
      {"left label grows right", {K::Label, {}, false, false, {10, 20, 40, 13}}, "{10,20,50,15}"},
      {"centred label grows both ways", {K::Label, TAlignment::taCenter, false, false, {10, 20, 40, 13}},
       "{5,20,50,15}"},
      {"right label grows left", {K::Label, TAlignment::taRightJustify, false, false, {100, 20, 40, 13}},
       "{90,20,50,15}"},
      {"wrapped label: two lines fit", {K::Label, {}, true, false, {10, 20, 40, 30}}, "{10,20,40,30}"},
      {"wrapped label too low grows down", {K::Label, {}, true, false, {10, 20, 40, 20}}, "{10,20,40,30}"},
      {"wrapped label narrower than a word", {K::Label, {}, true, false, {10, 20, 20, 26}}, "{10,20,30,30}"},
      {"check box: box and gap too", {K::CheckBox, {}, false, false, {10, 20, 60, 17}, {17, 2}}, "{10,20,67,17}"},
      {"check box with its box right grows left", {K::CheckBox, {}, false, true, {100, 20, 60, 10}, {17, 2}},
       "{93,20,67,17}"},
      {"button grows both ways", {K::Button, {}, false, false, {100, 20, 40, 20}, {8, 8}}, "{91,20,58,23}"},
      {"edit: height only", {K::Edit, {}, false, false, {10, 20, 30, 0}, {8, 8}}, "{10,20,30,23}"},
      {"label at the parent's right edge moves in", {K::Label, {}, false, false, {280, 20, 0, 0}},
       "{250,20,50,15}"},
      {"panel past the parent's corner moves in", {K::Panel, {}, false, false, {200, 150, 150, 60}},
       "{150,140,150,60}"},
      {"panel larger than the parent shrinks", {K::Panel, {}, false, false, {0, 0, 310, 190}}, "{0,0,300,190}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(Fitted(c.fit)), c.expected) << c.name;
}

}  // namespace
