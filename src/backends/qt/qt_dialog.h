#pragma once
// A form shown as a modal dialog: a widget for every control of the form's tree, each a view
// of its control for as long as the dialog runs.
#include <QDialog>

#include <memory>
#include <vector>

#include "backends/qt/qt_views.h"
#include "components/controls.h"

namespace platform::qt {

class DialogWindow;

class QtDialog {
public:
  // Builds the widgets at the given scale (widget pixels per control pixel).
  QtDialog(components::TForm& form, double scale);
  ~QtDialog();
  QtDialog(const QtDialog&) = delete;
  QtDialog& operator=(const QtDialog&) = delete;

  QDialog& Window();

  // Runs the dialog until the form's modal result is set; closing the window sets mrCancel.
  // Returns the result at once when it is already set. The controls lose their views.
  components::TModalResult Run();

private:
  void Mirror(components::TControl& control, QWidget& parent);

  components::TForm& form_;
  MirrorContext context_;
  std::unique_ptr<DialogWindow> window_;
  std::vector<std::unique_ptr<WidgetView>> views_;
};

// Widget pixels per control pixel on a screen of this logical resolution: control pixels are
// at 96 dots per inch, and never shrunk.
double DialogScale(double logicalDpi);

}  // namespace platform::qt
