/*
 * Builds a widget for each dialog control, and a view that keeps the two in step. CreateView
 * chooses both by the control's kind; the view's constructor enters the widget in the shared
 * MirrorContext and itself in the control. From then on ControlChanged copies the control's state
 * to the widget through Refresh, with the widget's signals blocked, and the user's edits go the
 * other way, through RunHandler to the control's methods. Views find each other's widgets through
 * the context, so a lookup succeeds only while the other control's view exists.
 */
#include "backends/qt/qt_views.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringDecoder>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "backends/qt/qt_monitor_widget.h"
#include "backends/qt/qt_widgets.h"
#include "components/dialog_layout.h"
#include "platform/application.h"

namespace platform::qt {
// The views mirror the component library's controls, nearly every one of them by name.
using namespace components;

namespace {

// "&&" is a literal ampersand, any other "&" marks the next letter as the access key.
QString WithoutMnemonics(const QString& text) {
  // "&Save && exit" becomes "Save & exit": each ampersand is skipped and the character after it
  // copied as it is. An ampersand at the very end has nothing to mark and is kept.
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

Qt::Alignment AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify: return Qt::AlignLeft | Qt::AlignTop;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignTop;
  }
  // Reached only by a value outside the enumeration, which is shown like left-justified text.
  return Qt::AlignLeft | Qt::AlignTop;
}

// A view of a control of type C shown in a widget of type W.
template <class C, class W>
class View : public WidgetView {
public:
  // The widget must not be null, as it is dereferenced at once. In the constructors of derived
  // views the parameters hide the members of the same names, hence the arrow there and the dot in
  // the methods.
  View(C& control, W* widget, MirrorContext& context)
      : WidgetView(control, *widget, context), control(control), widget(*widget) {}

protected:
  // The same objects as control_ and widget_ of the base, but with their own types, so that the
  // views need no casts.
  C& control;
  W& widget;
};

class PanelView : public View<TPanel, QFrame> {
public:
  using View::View;

protected:
  // Two bevels of opposite directions are an etched groove or a ridge, one bevel (or two alike)
  // a raised or sunken panel.
  void Refresh() override {
    const TBevel outer = control.BevelOuter, inner = control.BevelInner;
    // The outer bevel, or the inner one where there is no outer.
    const TBevel any = outer != TBevel::bvNone ? outer : inner;
    if (any == TBevel::bvNone) {
      widget.setFrameStyle(QFrame::NoFrame);
    } else if (outer != TBevel::bvNone && inner != TBevel::bvNone && inner != outer) {
      // The outer bevel decides: lowered outside and raised inside is a sunken box, the groove.
      widget.setFrameStyle(QFrame::Box | (outer == TBevel::bvLowered ? QFrame::Sunken : QFrame::Raised));
      widget.setLineWidth(1);
      widget.setMidLineWidth(0);
    } else {
      widget.setFrameStyle(QFrame::Panel | (any == TBevel::bvLowered ? QFrame::Sunken : QFrame::Raised));
      // Two bevels that get here are alike, so they add up to one edge of double width.
      widget.setLineWidth(outer != TBevel::bvNone && inner != TBevel::bvNone ? 2 : 1);
    }
    WidgetView::Refresh();
  }
};

class GroupBoxView : public View<TGroupBox, QGroupBox> {
public:
  using View::View;

protected:
  void Refresh() override {
    // Content is set before the base's Refresh, which may ask the widget for its size hint.
    widget.setTitle(TextOf(control.Caption()));
    WidgetView::Refresh();
  }
};

class LabelView : public View<TLabel, QLabel> {
public:
  LabelView(TLabel& control, QLabel* widget, MirrorContext& context) : View(control, widget, context) {
    // Texts come from content packages: never read as markup.
    widget->setTextFormat(Qt::PlainText);
  }

protected:
  void Refresh() override {
    // Null when there is no focus control or its view does not exist yet; in the latter case a
    // later Refresh of the label finds it.
    QWidget* buddy = context_.WidgetOf(control.FocusControl);
    widget.setBuddy(buddy);
    const QString text = TextOf(control.Caption());
    // QLabel treats ampersands as access key marks only when it has a buddy. Without one they
    // would appear in the text, so they are taken out first.
    widget.setText(buddy ? text : WithoutMnemonics(text));
    widget.setAlignment(AlignmentOf(control.Alignment));
    // This has to come before the base's Refresh: a wrapping label gets its height from its width
    // there, if the control's height is 0.
    widget.setWordWrap(control.WordWrap);
    WidgetView::Refresh();
  }
};

class CheckBoxView : public View<TCheckBox, BoxCheckBox> {
public:
  CheckBoxView(TCheckBox& control, BoxCheckBox* widget, MirrorContext& context)
      : View(control, widget, context) {
    // The capture refers to the control itself, not to the constructor's parameter, so it stays
    // valid after the constructor returns. With receiver_ as the context object, the connection
    // ends with the view.
    QObject::connect(widget, &QCheckBox::toggled, &receiver_, [&control = control](bool checked) {
      RunHandler([&] { control.SetChecked(checked); });
    });
  }

protected:
  void Refresh() override {
    widget.setText(TextOf(control.Caption()));
    widget.SetBoxRight(control.BoxRight);
    widget.setChecked(control.Checked());
    WidgetView::Refresh();
  }
};

class TrackBarView : public View<TTrackBar, TickedSlider> {
public:
  TrackBarView(TTrackBar& control, TickedSlider* widget, MirrorContext& context)
      : View(control, widget, context) {
    QObject::connect(widget, &QSlider::valueChanged, &receiver_, [&control = control](int position) {
      RunHandler([&] { control.SetPosition(position); });
    });
  }

protected:
  // Vertical bars have their minimum at the top, and the arrow keys move the thumb the way
  // they point. Tick marks go below a horizontal bar and right of a vertical one.
  void Refresh() override {
    const bool vertical = control.Orientation == TTrackBarOrientation::trVertical;
    widget.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Qt puts the minimum of a vertical slider at the bottom, so the appearance is inverted, and
    // the controls with it to keep the keys in line with the picture.
    widget.setInvertedAppearance(vertical);
    widget.setInvertedControls(vertical);
    widget.setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
    widget.setTickInterval(std::max(1, control.Frequency));
    // The range goes first because setValue clamps to the range in force: with 0 to 99 still set,
    // a position of 150 would become 99 and stay there when the range grew to 200.
    widget.setRange(control.Min(), control.Max());
    widget.setValue(control.Position());
    WidgetView::Refresh();
  }
};

class ButtonView : public View<TButton, QPushButton> {
public:
  ButtonView(TButton& control, QPushButton* widget, MirrorContext& context)
      : View(control, widget, context) {
    QObject::connect(widget, &QPushButton::clicked, &receiver_, [&control = control] { RunHandler([&] { control.Click(); }); });
  }

protected:
  void Refresh() override {
    widget.setText(TextOf(control.Caption()));
    widget.setDefault(control.Default);
    WidgetView::Refresh();
  }
};

class ComboBoxView : public View<TComboBox, QComboBox> {
public:
  ComboBoxView(TComboBox& control, QComboBox* widget, MirrorContext& context)
      : View(control, widget, context) {
    QObject::connect(widget, &QComboBox::currentIndexChanged, &receiver_, [&control = control](int index) {
      RunHandler([&] { control.SetItemIndex(index); });
    });
  }

protected:
  // The items are a plain list on the control, so they are compared at every change.
  void Refresh() override {
    QStringList items;
    for (const std::string& item : control.Items) items << TextOf(item);
    // Filling the box anew only on a difference spares the list at changes that do not concern it.
    // Clearing and adding also move the current index, to -1 and then 0; as signals are blocked
    // during Refresh, these steps do not reach the control.
    if (items != Items()) {
      widget.clear();
      widget.addItems(items);
    }
    // After the items, since an index can only be selected once its item is there, and adding to
    // an empty box selects the first one.
    widget.setCurrentIndex(control.ItemIndex());
    WidgetView::Refresh();
  }

private:
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < widget.count(); ++i) items << widget.itemText(i);
    return items;
  }
};

class EditView : public View<TEdit, QLineEdit> {
public:
  EditView(TEdit& control, QLineEdit* widget, MirrorContext& context) : View(control, widget, context) {
    // textEdited comes only from the user's editing, not from setText. The text is stored as
    // UTF-8, so a caption that was Latin-1 becomes UTF-8 with its first edit.
    QObject::connect(widget, &QLineEdit::textEdited, &receiver_, [&control = control](const QString& text) {
      RunHandler([&] { control.SetCaption(text.toStdString()); });
    });
  }

protected:
  void Refresh() override {
    const QString text = TextOf(control.Caption());
    // setText moves the cursor to the end and drops the undo history, so equal text is left alone;
    // otherwise typing in the middle of a text would be disturbed whenever the control's change
    // came back here.
    if (widget.text() != text) widget.setText(text);
    WidgetView::Refresh();
  }
};

class UpDownView : public View<TUpDown, UpDownWidget> {
public:
  // The widget reports steps of +1 or -1 and the control does the counting; the widget holds no
  // value to refresh.
  UpDownView(TUpDown& control, QWidget& parent, MirrorContext& context)
      : View(control, new UpDownWidget(&parent, [&control = control](int delta) {
               RunHandler([&] { control.Step(delta); });
             }),
             context) {}

protected:
  // Beside its edit the arrows take the edit's height.
  QSize ContentSize() const override {
    // Used only where the control's own width or height is 0. The edit's height is taken as it is
    // at this moment, so the edit has to be placed first for the two to match. Without an edit, a
    // scale of 1.5 gives 24 by 33 pixels.
    const QWidget* edit = context_.WidgetOf(control.Associate);
    return QSize(context_.Scaled(16), edit ? edit->height() : context_.Scaled(22));
  }
};

class PictureView : public View<TPictureControl, PictureWidget> {
public:
  using View::View;

protected:
  void Refresh() override {
    const gfx::TBitmap& picture = control.ShownPicture();
    // Stays null for a picture without pixels, and the widget then paints nothing. Otherwise the
    // QImage made from Bits() only borrows the pixels, four bytes each and rows without padding;
    // copy() gives the widget its own, so the bitmap may change or go away later.
    QImage image;
    if (picture.Width() > 0 && picture.Height() > 0)
      image = QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                     qsizetype(picture.Width()) * 4, QImage::Format_RGB32).copy();
    widget.SetPicture(std::move(image), control.Stretch());
    WidgetView::Refresh();
  }
};

class MonitorView : public View<TMonitorControl, MonitorWidget> {
public:
  // Clicks are handed on in widget pixels together with the widget's size, not converted to
  // control pixels.
  MonitorView(TMonitorControl& control, QWidget& parent, MirrorContext& context)
      : View(control, new MonitorWidget(&parent, [&control = control](QSize size, QPoint point) {
               RunHandler([&] { control.ClickAt(size.width(), size.height(), point.x(), point.y()); });
             }),
             context) {}

protected:
  void Refresh() override {
    std::array<TCornerAction, 4> corners{};
    for (int corner = scTopLeft; corner <= scBottomLeft; ++corner)
      corners[std::size_t(corner)] = control.Corner(TScreenCorner(corner));
    widget.SetCorners(corners);
    WidgetView::Refresh();
  }
};

class PageControlView : public View<TPageControl, QTabWidget> {
public:
  PageControlView(TPageControl& control, QTabWidget* widget, MirrorContext& context)
      : View(control, widget, context) {
    QObject::connect(widget, &QTabWidget::currentChanged, &receiver_, [this](int index) {
      // The page is matched by its widget and not by its index, so children that are no sheets, or
      // stand in another order than the tabs, do not matter.
      QWidget* page = this->widget.widget(index);
      for (TControl* child : this->control.Children())
        if (auto* sheet = dynamic_cast<TTabSheet*>(child); sheet && context_.WidgetOf(sheet) == page)
          RunHandler([&] { this->control.SetActivePage(sheet); });
    });
  }

protected:
  void Refresh() override {
    // With no active page, or one whose view does not exist yet, the tab widget keeps the page it
    // shows.
    if (QWidget* page = context_.WidgetOf(control.ActivePage())) widget.setCurrentWidget(page);
    WidgetView::Refresh();
  }
};

// A page of a tab widget: the tab shows its caption and state; the tab widget places it.
class TabSheetView : public View<TTabSheet, QWidget> {
public:
  TabSheetView(TTabSheet& control, QTabWidget& tabs, MirrorContext& context)
      : View(control, new QWidget(&tabs), context), tabs_(tabs) {
    // The first tab added becomes current and would raise currentChanged, which would set the
    // control's active page while the dialog is still being built. The caption follows in Refresh.
    const QSignalBlocker blocker(tabs);
    tabs.addTab(&widget, QString());
  }

protected:
  void Refresh() override {
    // The base's Refresh is left out on purpose: it would move the page inside the tab widget, and
    // would show or hide the page itself instead of its tab.
    ApplyFont();
    const int index = tabs_.indexOf(&widget);
    // ControlChanged blocks only the page's own signals. Hiding the current tab makes the tab
    // widget choose another, which would otherwise be taken for the user's choice.
    const QSignalBlocker blocker(tabs_);
    tabs_.setTabText(index, TextOf(control.Caption()));
    tabs_.setTabVisible(index, control.Visible());
    tabs_.setTabEnabled(index, control.Enabled());
  }

private:
  QTabWidget& tabs_;
};

// Serves the widgets that need only a parent to be built. If the control's class does not match
// its kind, the result is null and no widget is made. The new widget belongs to its Qt parent; the
// view only refers to it.
template <class V, class C, class W>
std::unique_ptr<WidgetView> Make(TControl& control, QWidget& parent, MirrorContext& context) {
  auto* typed = dynamic_cast<C*>(&control);
  if (!typed) return nullptr;
  return std::make_unique<V>(*typed, new W(&parent), context);
}

}  // namespace

// Halves round away from zero: at a scale of 1.5, 5 becomes 8 and -5 becomes -8.
int MirrorContext::Scaled(int pixels) const { return int(std::lround(pixels * scale)); }

QWidget* MirrorContext::WidgetOf(const TControl* control) const {
  auto found = widgets.find(control);
  return found == widgets.end() ? nullptr : found->second;
}

QFont FittedFont(QFont desktop, double scale) {
  static const QString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The mean advance over all 52 letters stands for the font's width. If it is 8 pixels where 6
  // are allowed, shrink is 0.75 and a 12 point font becomes 9 point. A font that is narrow enough
  // is returned as it is, never enlarged.
  const double average = QFontMetricsF(desktop).horizontalAdvance(kLetters) / kLetters.size();
  const double shrink = kDesignLetterWidth * scale / average;
  if (shrink >= 1) return desktop;
  // A font set in pixels reports a point size of -1, so its pixel size is scaled instead. That is
  // rounded down, to stay within the width, but not below 1, as Qt refuses a size of 0.
  if (desktop.pointSizeF() > 0)
    desktop.setPointSizeF(desktop.pointSizeF() * shrink);
  else
    desktop.setPixelSize(std::max(1, int(desktop.pixelSize() * shrink)));
  return desktop;
}

QString TextOf(const std::string& text) {
  // Stateless makes a sequence cut off at the end an error, instead of keeping it for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder's call returns a proxy, and the decoding happens on its conversion to QString. The
  // variable must therefore keep this type: with auto, hasError would be asked before anything was
  // decoded. A lone byte E9, for example, is an error in UTF-8 and comes out as é from Latin-1.
  QString decoded = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
  return utf8.hasError() ? QString::fromLatin1(text.data(), qsizetype(text.size())) : decoded;
}

// Nothing is shown yet, because the derived view is not built at this point and its Refresh could
// not be reached from here.
WidgetView::WidgetView(TControl& control, QWidget& widget, MirrorContext& context)
    : control_(control), widget_(widget), context_(context) {
  widget.setObjectName(TextOf(control.Name()));
  context.widgets[&control] = &widget;
  control.SetView(this);
}

// Undoes both registrations, so the control and the context must outlive the view. The widget is
// neither deleted nor touched, and may already be gone.
WidgetView::~WidgetView() {
  control_.SetView(nullptr);
  context_.widgets.erase(&control_);
}

void WidgetView::ControlChanged(TControl&) {
  // Holds back this widget's own signals only, not those of other widgets that Refresh might
  // change, and restores the former state on leaving.
  const QSignalBlocker blocker(widget_);
  Refresh();
}

void WidgetView::ApplyFont() {
  // Starts from the shared font each time, so a style the control has dropped disappears again.
  QFont font = context_.font;
  font.setBold(control_.Bold);
  font.setUnderline(control_.Underline);
  widget_.setFont(font);
}

void WidgetView::Refresh() {
  // Comes before the measuring below, since size hints depend on the font.
  ApplyFont();
  const TControlBounds bounds = control_.Bounds();
  // The content is measured only if a dimension is 0; with both given, the invalid size is never
  // read. For bounds of 100 by 0 at a scale of 1.25 the width is 125, and the height is what a
  // wrapping label needs at 125, or else the content's height.
  const QSize content = bounds.Width && bounds.Height ? QSize() : ContentSize();
  const int width = bounds.Width ? context_.Scaled(bounds.Width) : content.width();
  const int height = bounds.Height ? context_.Scaled(bounds.Height)
                     : widget_.hasHeightForWidth() ? widget_.heightForWidth(width)
                                                   : content.height();
  widget_.setGeometry(context_.Scaled(bounds.Left), context_.Scaled(bounds.Top), width, height);
  widget_.setEnabled(control_.Enabled());
  widget_.setVisible(control_.Visible());
}

// The result is null for a form, and for a control whose class does not fit its kind, so callers
// must check it.
std::unique_ptr<WidgetView> CreateView(TControl& control, QWidget& parent, MirrorContext& context) {
  switch (control.Kind()) {
    case TControlKind::Form:
      return nullptr;
    case TControlKind::PageControl:
      return Make<PageControlView, TPageControl, QTabWidget>(control, parent, context);
    case TControlKind::TabSheet:
      // A sheet can only be a page of a tab widget, so any other parent gives null. The cast in
      // the condition has proved the type for the static_cast.
      if (auto* tabs = qobject_cast<QTabWidget*>(&parent); tabs && dynamic_cast<TTabSheet*>(&control))
        return std::make_unique<TabSheetView>(static_cast<TTabSheet&>(control), *tabs, context);
      return nullptr;
    case TControlKind::Panel:
      return Make<PanelView, TPanel, QFrame>(control, parent, context);
    case TControlKind::GroupBox:
      return Make<GroupBoxView, TGroupBox, QGroupBox>(control, parent, context);
    case TControlKind::Label:
      return Make<LabelView, TLabel, QLabel>(control, parent, context);
    case TControlKind::CheckBox:
      return Make<CheckBoxView, TCheckBox, BoxCheckBox>(control, parent, context);
    case TControlKind::TrackBar:
      return Make<TrackBarView, TTrackBar, TickedSlider>(control, parent, context);
    case TControlKind::Button:
      return Make<ButtonView, TButton, QPushButton>(control, parent, context);
    case TControlKind::ComboBox:
      return Make<ComboBoxView, TComboBox, QComboBox>(control, parent, context);
    case TControlKind::Edit:
      return Make<EditView, TEdit, QLineEdit>(control, parent, context);
    case TControlKind::UpDown:
      // Built without Make, as is the monitor below, because the widget's constructor also takes a
      // callback bound to the control.
      if (auto* upDown = dynamic_cast<TUpDown*>(&control))
        return std::make_unique<UpDownView>(*upDown, parent, context);
      return nullptr;
    case TControlKind::Image:
      return Make<PictureView, TPictureControl, PictureWidget>(control, parent, context);
    case TControlKind::Monitor:
      if (auto* monitor = dynamic_cast<TMonitorControl*>(&control))
        return std::make_unique<MonitorView>(*monitor, parent, context);
      return nullptr;
  }
  return nullptr;
}

}  // namespace platform::qt
