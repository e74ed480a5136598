#pragma once
// How a dialog designed in pixels for one font is laid out for the font and resolution of the
// screen it is shown on: the design scaled by the letters of the dialog's font against the
// design font's, as the system's own dialogs scale, and then each control that shows text made
// large enough for it, since no two fonts have the same proportions.
#include <functional>

#include "components/controls.h"

namespace components {

// The font the dialogs are designed for: its average letter width and its line height, in
// pixels at 96 dots per inch.
inline constexpr double kDesignLetterWidth = 5.5;
inline constexpr int kDesignLineHeight = 13;

// Design pixels to screen pixels: across by the dialog font's average letter width against the
// design font's, down by its line height against the design font's. Measured on the screen the
// dialog is shown on, the font's size in pixels already carries the screen's resolution.
struct TDialogScale {
  double X = 1, Y = 1;

  static TDialogScale ForFont(double letterWidth, int lineHeight);
  // Each edge is scaled on its own, so controls that touch in the design still touch.
  TControlBounds Apply(TControlBounds design) const;
  int Across(int pixels) const;
  int Down(int pixels) const;
};

// The size of a control's text in its font. For a label that wraps, the width is that of its
// widest line (a word longer than the wrap width sticks out) and the height that of all lines.
struct TTextSize {
  int Width = 0, Height = 0;
};
// Measures the control's text wrapped at the width; a width of 0 measures it on one line.
using TTextMeasure = std::function<TTextSize(int wrapWidth)>;

// What the kind of control adds around its text: the edit's border and margins, the check box's
// box and the gap to its text, the button's edges.
struct TTextFrame {
  int Width = 0, Height = 0;
};

// The bounds, scaled, of a control that shows text, made to hold it:
// - a width or height of 0 takes the text's;
// - labels, check boxes and buttons whose text is wider than the design allows grow away from
//   the edge their text is aligned to (centred ones both ways, a check box with its box on the
//   right to the left);
// - a height below the text's grows downwards (edits: a line of their font in their frame);
// - the result stays inside the parent's client area.
// Other controls are only kept inside the parent.
TControlBounds FitText(const TControl& control, TControlBounds scaled, const TTextMeasure& measure,
                       TTextFrame frame, int parentWidth, int parentHeight);

// An up-down beside its associated edit: against the edit's right edge, as tall as the edit.
TControlBounds UpDownBounds(TControlBounds edit, int arrowWidth);

// Moves the bounds into the parent's client area, and shrinks them where they are larger.
TControlBounds KeptInside(TControlBounds bounds, int parentWidth, int parentHeight);

}  // namespace components
