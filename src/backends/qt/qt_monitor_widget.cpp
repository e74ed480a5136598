#include "backends/qt/qt_monitor_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform::qt {

using components::scBottomLeft;
using components::scBottomRight;
using components::scTopLeft;
using components::scTopRight;
using components::TCornerAction;
using components::TScreenCorner;

namespace {

const QColor kCase(0xC8, 0xC8, 0xC0);
const QColor kOutline(0x40, 0x40, 0x40);
const QColor kDesktop(0x00, 0x80, 0x80);
const QColor kNow(0x20, 0xD0, 0x40);
const QColor kNever(0xE0, 0x20, 0x20);
const QColor kMarkerFace(0xFF, 0xFF, 0xFF);

}  // namespace

MonitorWidget::MonitorWidget(QWidget* parent, std::function<void(TScreenCorner)> click)
    : QWidget(parent), click_(std::move(click)) {}

void MonitorWidget::SetCorners(const std::array<TCornerAction, 4>& corners) {
  corners_ = corners;
  update();
}

QRectF MonitorWidget::Body() const {
  return QRectF(0.5, 0.5, width() - 1.0, height() * 0.80);
}

QRectF MonitorWidget::Screen() const {
  const QRectF body = Body();
  return body.adjusted(body.width() * 0.09, body.height() * 0.09, -body.width() * 0.09,
                       -body.height() * 0.15);
}

std::optional<TScreenCorner> MonitorWidget::CornerAt(QPointF point) const {
  const QRectF body = Body();
  if (!body.contains(point)) return std::nullopt;
  const int column = std::clamp(int(3 * (point.x() - body.left()) / body.width()), 0, 2);
  const int row = std::clamp(int(3 * (point.y() - body.top()) / body.height()), 0, 2);
  if (column == 1 || row == 1) return std::nullopt;
  if (row == 0) return column == 0 ? scTopLeft : scTopRight;
  return column == 0 ? scBottomLeft : scBottomRight;
}

// Disabled, every colour fades to a light grey, as the toolkit's own widgets do.
QColor MonitorWidget::Shade(QColor colour) const {
  if (isEnabled()) return colour;
  const int grey = qGray(colour.rgb());
  const QColor window = palette().color(QPalette::Window);
  return QColor((grey + window.red()) / 2, (grey + window.green()) / 2, (grey + window.blue()) / 2);
}

void MonitorWidget::PaintMarker(QPainter& painter, QPointF centre, double size,
                                TCornerAction action) const {
  if (action == TCornerAction::caNone) return;
  const QRectF disc(centre.x() - size / 2, centre.y() - size / 2, size, size);
  const QColor colour = Shade(action == TCornerAction::caNow ? kNow : kNever);
  painter.setPen(QPen(Shade(kOutline), 1));
  if (action == TCornerAction::caNow) {
    painter.setBrush(colour);
    painter.drawEllipse(disc);
    return;
  }
  painter.setBrush(Shade(kMarkerFace));
  painter.drawEllipse(disc);
  const double arm = size * 0.25;
  painter.setPen(QPen(colour, std::max(2.0, size / 6), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
  painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void MonitorWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = Body();
  const QRectF screen = Screen();
  const double w = width(), h = height();

  painter.setPen(QPen(Shade(kOutline), 1));
  painter.setBrush(Shade(kCase));
  const QRectF neck(w * 0.40, body.bottom(), w * 0.20, h * 0.09);
  painter.drawRect(neck);
  painter.drawRoundedRect(QRectF(w * 0.22, neck.bottom(), w * 0.56, h - neck.bottom() - 1), 4, 4);
  const double radius = std::min(w, h) * 0.05;
  painter.drawRoundedRect(body, radius, radius);

  painter.setBrush(Shade(kDesktop));
  painter.drawRect(screen);
  painter.setBrush(Shade(kNow));
  const double led = std::max(3.0, h * 0.02);
  painter.drawEllipse(QRectF(screen.right() - led, (screen.bottom() + body.bottom()) / 2 - led / 2,
                             led, led));

  const double size = std::clamp(std::min(screen.width(), screen.height()) / 5, 8.0, 28.0);
  const double inset = size / 2 + 3;
  const std::array<QPointF, 4> centres = {
      screen.topLeft() + QPointF(inset, inset), screen.topRight() + QPointF(-inset, inset),
      screen.bottomRight() + QPointF(-inset, -inset), screen.bottomLeft() + QPointF(inset, -inset)};
  for (int corner = scTopLeft; corner <= scBottomLeft; ++corner)
    PaintMarker(painter, centres[std::size_t(corner)], size, corners_[std::size_t(corner)]);
}

void MonitorWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (std::optional<TScreenCorner> corner = CornerAt(event->position())) click_(*corner);
}

}  // namespace platform::qt
