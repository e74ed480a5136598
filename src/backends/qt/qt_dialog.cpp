#include "backends/qt/qt_dialog.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

#include "platform/application.h"

namespace platform::qt {

using components::TControl;
using components::TDialogKey;
using components::TForm;
using components::TModalResult;

// Return presses the default button through the toolkit's own rule (a focused button takes
// its place); Escape does what the form says.
class DialogWindow : public QDialog {
public:
  explicit DialogWindow(TForm& form) : form_(form) {}

  // Closing the window.
  void reject() override { RunHandler([this] { form_.Close(); }); }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      RunHandler([this] { form_.KeyPressed(TDialogKey::Escape); });
      return;
    }
    QDialog::keyPressEvent(event);
  }

private:
  TForm& form_;
};

namespace {

// The form's view: the window's caption and fixed client size, and the end of the run once a
// modal result is set.
class FormView : public WidgetView {
public:
  FormView(TForm& form, DialogWindow& window, MirrorContext& context)
      : WidgetView(form, window, context), form_(form), window_(window) {}

  void ControlChanged(TControl& control) override {
    WidgetView::ControlChanged(control);
    if (form_.ModalResult() != TModalResult::mrNone && window_.isVisible())
      window_.done(int(form_.ModalResult()));
  }

protected:
  void Refresh() override {
    ApplyFont();
    window_.setWindowTitle(TextOf(form_.Caption()));
    window_.setFixedSize(context_.Scaled(form_.Bounds().Width), context_.Scaled(form_.Bounds().Height));
  }

private:
  TForm& form_;
  DialogWindow& window_;
};

}  // namespace

QtDialog::QtDialog(TForm& form, double scale)
    : form_(form), window_(std::make_unique<DialogWindow>(form)) {
  context_.scale = scale;
  context_.font = FittedFont(QApplication::font(), scale);
  views_.push_back(std::make_unique<FormView>(form, *window_, context_));
  Mirror(form, *window_);
  // Shown once every widget exists: labels find their buddies, arrows their edits.
  for (auto& view : views_) view->ControlChanged(view->Control());
}

QtDialog::~QtDialog() {
  views_.clear();
  window_.reset();
}

QDialog& QtDialog::Window() { return *window_; }

void QtDialog::Mirror(TControl& control, QWidget& parent) {
  for (TControl* child : control.Children()) {
    std::unique_ptr<WidgetView> view = CreateView(*child, parent, context_);
    if (!view) continue;
    QWidget& widget = view->Widget();
    views_.push_back(std::move(view));
    Mirror(*child, widget);
  }
}

TModalResult QtDialog::Run() {
  if (form_.ModalResult() == TModalResult::mrNone) window_->exec();
  views_.clear();
  // The loop also ends when the application quits.
  if (form_.ModalResult() == TModalResult::mrNone) form_.SetModalResult(TModalResult::mrCancel);
  return form_.ModalResult();
}

double DialogScale(double logicalDpi) { return std::max(1.0, logicalDpi / 96.0); }

}  // namespace platform::qt
