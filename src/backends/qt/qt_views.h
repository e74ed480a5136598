#pragma once
// Views that mirror dialog controls in widgets: each keeps its widget showing what its control
// holds, and hands the user's edits back to the control's setters.
#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>

#include "components/controls.h"

namespace platform::qt {

// What the views of one dialog share.
struct MirrorContext {
  // Control pixels (at 100 %) to widget pixels.
  double scale = 1;
  // The controls' font before their bold and underline.
  QFont font;
  std::unordered_map<const components::TControl*, QWidget*> widgets;

  int Scaled(int pixels) const;
  // The widget of a mirrored control; null for any other.
  QWidget* WidgetOf(const components::TControl* control) const;
};

// The desktop's font, made smaller where needed so that its letters are no wider than those of
// the font the dialogs' layouts are made for, at the given scale: captions then fit their
// controls whatever the desktop's font.
QFont FittedFont(QFont desktop, double scale);

// A control's text: UTF-8 where it is well formed, else single-byte Latin-1 text.
QString TextOf(const std::string& text);

class WidgetView : public components::ControlView {
public:
  WidgetView(components::TControl& control, QWidget& widget, MirrorContext& context);
  ~WidgetView() override;
  WidgetView(const WidgetView&) = delete;
  WidgetView& operator=(const WidgetView&) = delete;

  components::TControl& Control() const { return control_; }
  QWidget& Widget() const { return widget_; }
  // Follows the control, with the widget's signals blocked so the change does not come back.
  void ControlChanged(components::TControl& control) override;

protected:
  // Shows what the control holds. The base sets the font, places the widget at the control's
  // scaled bounds and shows the visible and enabled state; views show their content first.
  virtual void Refresh();
  // The size taken for a width or height of 0.
  virtual QSize ContentSize() const { return widget_.sizeHint(); }
  void ApplyFont();

  components::TControl& control_;
  QWidget& widget_;
  MirrorContext& context_;
  // The receiving end of the widget's signals: they stop with the view, so a widget that
  // outlives it (a tab widget emptied as it is destroyed) raises nothing.
  QObject receiver_;
};

// Creates the widget of a control inside its parent's widget, with the view that mirrors it.
// The view shows the control's state once Refresh runs through ControlChanged.
std::unique_ptr<WidgetView> CreateView(components::TControl& control, QWidget& parent, MirrorContext& context);

}  // namespace platform::qt
