/*
 * Adapts and adds to Qt's widgets, largely by painting them by hand, with the current style still
 * drawing the check box and slider parts. Setters store their value and call update(), which
 * queues a repaint. The slider's geometry is built on the handle rectangle the style reports: the
 * groove's length, the spacing of the marks and their place all follow from it. The arrow pair
 * keeps no value and only reports steps.
 */
#include "backends/qt/qt_widgets.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace platform::qt {

void BoxCheckBox::SetBoxRight(bool boxRight) {
  if (boxRight_ == boxRight) return;
  boxRight_ = boxRight;
  update();
}

void BoxCheckBox::paintEvent(QPaintEvent* event) {
  if (!boxRight_) {
    QCheckBox::paintEvent(event);
    return;
  }
  // A right-to-left layout would also move a caption's trailing dashes to its left, so the two
  // parts are placed by hand instead.
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QStyleOptionButton box = option;
  // The style's rectangle supplies the size and height of the box; only its horizontal place
  // changes. right() is the last pixel inside, hence the + 1: in a width of 100, a box of 16
  // starts at 84. With a spacing of 6 the label then gets 78 pixels.
  box.rect = QRect(QPoint(rect().right() - indicator.width() + 1, indicator.top()), indicator.size());
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

  QStyleOptionButton label = option;
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  label.rect = QRect(0, 0, box.rect.left() - spacing, height());
  painter.drawControl(QStyle::CE_CheckBoxLabel, label);
  // Box and label are drawn as separate elements, neither of which includes the focus frame, so it
  // is drawn here, close around the text.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->itemTextRect(fontMetrics(), label.rect, Qt::AlignLeft | Qt::AlignVCenter,
                                       true, text()).adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// The base's test follows the style's own layout, which does not fit a box moved to the right.
bool BoxCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

QRect TickedSlider::Handle() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// A width of 200 with a handle of 20 leaves 180 pixels of travel.
int TickedSlider::Length() const {
  return orientation() == Qt::Horizontal ? width() - Handle().width() : height() - Handle().height();
}

QRect TickedSlider::MarkArea() const {
  const QRect handle = Handle();
  const int length = std::max(3, fontMetrics().height() / 4);
  // bottom() is the handle's last row, so + 3 leaves two rows free.
  if (orientation() == Qt::Horizontal) return QRect(0, handle.bottom() + 3, width(), length);
  return QRect(handle.right() + 3, 0, length, height());
}

int TickedSlider::DrawnTickInterval() const {
  const int range = maximum() - minimum();
  const int base = std::max(1, tickInterval());
  const int minSpacing = std::max(4, fontMetrics().height() / 3);
  // Takes the first factor that keeps the marks far enough apart. With a range of 100, a base of
  // 1, a length of 180 and a spacing of 5, factors 1 and 2 give 180 and 360, short of 500; 5 gives
  // 900, so marks stand 9 pixels apart. Multiplying in 64 bits avoids both a rounded division and
  // overflow of the products.
  for (int factor : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
    const int interval = base * factor;
    if (range <= 0 || static_cast<long long>(Length()) * interval >= static_cast<long long>(minSpacing) * range)
      return interval;
  }
  // No factor was enough: a step of the whole range leaves marks at the two ends only.
  return std::max(1, range);
}

void TickedSlider::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  // Leaves out the style's own tick marks, which would be drawn besides these.
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  painter.drawComplexControl(QStyle::CC_Slider, option);
  if (tickPosition() == NoTicks) return;

  const bool horizontal = orientation() == Qt::Horizontal;
  // Half a handle, so that a mark lines up with the thumb's centre at its value.
  const int offset = (horizontal ? Handle().width() : Handle().height()) / 2;
  const QRect area = MarkArea();
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const auto mark = [&](int value) {
    const int at = offset + QStyle::sliderPositionFromValue(minimum(), maximum(), value, Length(), option.upsideDown);
    if (horizontal)
      painter.drawLine(at, area.top(), at, area.bottom());
    else
      painter.drawLine(area.left(), at, area.right(), at);
  };
  // The ends always have their marks.
  for (long long value = minimum(); value < maximum(); value += DrawnTickInterval()) mark(int(value));
  // Drawn apart since the steps may miss it: from 0 to 10 by 4 the loop marks 0, 4 and 8.
  mark(maximum());
}

UpDownWidget::UpDownWidget(QWidget* parent, std::function<void(int)> step) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (auto [arrow, delta, name] : {std::tuple{Qt::UpArrow, 1, "Up"}, std::tuple{Qt::DownArrow, -1, "Down"}}) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // While an arrow is held down, clicked keeps coming and each one is a step.
    button->setAutoRepeat(true);
    // Keeps the keyboard focus where it is when an arrow is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // With size hints ignored, the two buttons share whatever height the widget is given.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(button, &QToolButton::clicked, this, [step, delta] { step(delta); });
    layout->addWidget(button);
  }
}

void PictureWidget::SetPicture(QImage picture, bool stretch) {
  picture_ = std::move(picture);
  stretch_ = stretch;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // Stretching fills the widget without keeping the proportions; otherwise the picture keeps its
  // size at the top left and is cut off at the edges.
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
  } else {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}

}  // namespace platform::qt
