/*
 * Turns design bounds into screen bounds in two steps. TDialogScale first scales the edges by the
 * font's proportions, then FitText measures the control's text and enlarges the scaled bounds
 * where the text needs more room. KeptInside comes last, so the parent's limits win over the
 * text's size.
 */
#include "components/dialog_layout.h"

#include <algorithm>
#include <cmath>

namespace components {
namespace {

int Rounded(double pixels) { return int(std::lround(pixels)); }

bool ShowsText(TControlKind kind) {
  return kind == TControlKind::Label || kind == TControlKind::CheckBox || kind == TControlKind::Button ||
         kind == TControlKind::Edit;
}

// The edge the control's text keeps when it grows: -1 left, 0 the centre, +1 right.
int Anchor(const TControl& control) {
  if (control.Kind() == TControlKind::Button) return 0;
  if (const auto* box = dynamic_cast<const TCheckBox*>(&control)) return box->BoxRight ? 1 : -1;
  switch (control.Alignment) {
    case TAlignment::taCenter: return 0;
    case TAlignment::taRightJustify: return 1;
    case TAlignment::taLeftJustify: break;
  }
  return -1;
}

// Never narrows. When centred, an odd pixel goes to the right: Left 10 and width 40 widened to 51
// gives Left 5, so the right edge moves from 50 to 56.
TControlBounds Widened(TControlBounds b, int width, int anchor) {
  const int grow = width - b.Width;
  if (grow <= 0) return b;
  b.Left -= anchor < 0 ? 0 : anchor > 0 ? grow : grow / 2;
  b.Width = width;
  return b;
}

}  // namespace

TDialogScale TDialogScale::ForFont(double letterWidth, int lineHeight) {
  return {letterWidth / kDesignLetterWidth, double(lineHeight) / kDesignLineHeight};
}

int TDialogScale::Across(int pixels) const { return Rounded(pixels * X); }
int TDialogScale::Down(int pixels) const { return Rounded(pixels * Y); }

TControlBounds TDialogScale::Apply(TControlBounds design) const {
  const int left = Across(design.Left), top = Down(design.Top);
  // The width is the difference of two rounded edges. At a scale of 1.5, Left 5 and Width 5 become
  // 8 and 7, ending at 15, exactly where a neighbour at Left 10 starts. A size of 0 stays 0 so
  // that FitText can still recognise it.
  return {left, top, design.Width ? Across(design.Left + design.Width) - left : 0,
          design.Height ? Down(design.Top + design.Height) - top : 0};
}

TControlBounds FitText(const TControl& control, TControlBounds scaled, const TTextMeasure& measure,
                       TTextFrame frame, int parentWidth, int parentHeight) {
  if (!ShowsText(control.Kind())) return KeptInside(scaled, parentWidth, parentHeight);
  const bool wraps = control.Kind() == TControlKind::Label && control.WordWrap && scaled.Width > 0;
  const int wrapWidth = wraps ? scaled.Width - frame.Width : 0;
  TTextSize text = measure(wrapWidth);
  if (control.Kind() != TControlKind::Edit) {
    const int width = text.Width + frame.Width;
    // Taking the text's width before Widened leaves nothing to grow, so Left stays put whatever
    // the alignment.
    if (scaled.Width == 0) scaled.Width = width;
    scaled = Widened(scaled, width, Anchor(control));
    // A wrapped text widened past its longest word may take fewer lines.
    if (wraps && scaled.Width - frame.Width != wrapWidth) text = measure(scaled.Width - frame.Width);
  }
  scaled.Height = std::max(scaled.Height, text.Height + frame.Height);
  return KeptInside(scaled, parentWidth, parentHeight);
}

TControlBounds UpDownBounds(TControlBounds edit, int arrowWidth) {
  return {edit.Left + edit.Width, edit.Top, arrowWidth, edit.Height};
}

TControlBounds KeptInside(TControlBounds b, int parentWidth, int parentHeight) {
  // Sizes are limited before positions, since the room left for Left and Top depends on them: in a
  // parent 100 wide, Left 90 with width 20 moves to 80. The inner max keeps each upper limit from
  // falling below 0, which clamp requires.
  b.Width = std::clamp(b.Width, 0, std::max(parentWidth, 0));
  b.Height = std::clamp(b.Height, 0, std::max(parentHeight, 0));
  b.Left = std::clamp(b.Left, 0, std::max(parentWidth - b.Width, 0));
  b.Top = std::clamp(b.Top, 0, std::max(parentHeight - b.Height, 0));
  return b;
}

}  // namespace components
