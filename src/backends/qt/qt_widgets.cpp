#include "backends/qt/qt_widgets.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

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
  box.rect = QRect(QPoint(rect().right() - indicator.width() + 1, indicator.top()), indicator.size());
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

  QStyleOptionButton label = option;
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  label.rect = QRect(0, 0, box.rect.left() - spacing, height());
  painter.drawControl(QStyle::CE_CheckBoxLabel, label);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->itemTextRect(fontMetrics(), label.rect, Qt::AlignLeft | Qt::AlignVCenter,
                                       true, text()).adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool BoxCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

UpDownWidget::UpDownWidget(QWidget* parent, std::function<void(int)> step) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (auto [arrow, delta, name] : {std::tuple{Qt::UpArrow, 1, "Up"}, std::tuple{Qt::DownArrow, -1, "Down"}}) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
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
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
  } else {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}

}  // namespace platform::qt
