/*
 * Paints a monitor with a marker for each of its four corners, and passes left clicks on to a
 * callback. Sizes and colours are worked out afresh at each paint from the widget's size, palette
 * and enabled state, so the corner actions are the only picture state kept. A click changes
 * nothing here: the picture follows only when SetCorners is called.
 */
#include "backends/qt/qt_monitor_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "components/monitor_picture.h"

namespace platform::qt {

using namespace components;
namespace {

QColor Colour(gfx::Pixel pixel) { return QColor(gfx::Red(pixel), gfx::Green(pixel), gfx::Blue(pixel)); }

// Outlines run through the middle of the pixels at the shape's edges, as GDI draws them.
QRectF Outline(const gfx::TRect& r) { return QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1.0, r.Height() - 1.0); }

// An action of caNow gives a plain filled disc; any other but caNone gives a disc crossed by two
// strokes that reach Arm to each side of the centre.
void PaintMarker(QPainter& painter, const TCornerMarker& marker, TCornerAction action, const TMonitorColours& colours) {
  if (action == TCornerAction::caNone) return;
  const QPointF centre(marker.Centre.X, marker.Centre.Y);
  const double r = marker.Size / 2.0;
  const bool now = action == TCornerAction::caNow;
  painter.setPen(QPen(Colour(colours.Outline), 1));
  painter.setBrush(Colour(now ? colours.Now : colours.MarkerFace));
  painter.drawEllipse(centre, r, r);
  if (now) return;
  const double arm = marker.Arm;
  painter.setPen(QPen(Colour(colours.Never), marker.Stroke, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
  painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

}  // namespace

MonitorWidget::MonitorWidget(QWidget* parent, std::function<void(QSize, QPoint)> click)
    : QWidget(parent), click_(std::move(click)) {}

void MonitorWidget::SetCorners(const std::array<TCornerAction, 4>& corners) {
  corners_ = corners;
  update();
}

void MonitorWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TMonitorPicture p = MonitorPicture(width(), height());
  const QColor face = palette().color(QPalette::Window);
  const TMonitorColours colours =
      MonitorColours(isEnabled(), gfx::MakePixel(std::uint8_t(face.red()), std::uint8_t(face.green()),
                                                  std::uint8_t(face.blue())));
  painter.setPen(QPen(Colour(colours.Outline), 1));
  painter.setBrush(Colour(colours.Case));
  // Later shapes cover earlier ones, so the body goes over the neck and foot, and the screen over
  // the body. An outline with Left 10 and Width 20 runs from 10.5 to 29.5, so its pen fills pixels
  // 10 and 29 exactly.
  painter.drawRect(Outline(p.Neck));
  painter.drawRoundedRect(Outline(p.Foot), p.FootRadius, p.FootRadius);
  painter.drawRoundedRect(Outline(p.Body), p.BodyRadius, p.BodyRadius);
  painter.setBrush(Colour(colours.Desktop));
  painter.drawRect(Outline(p.Screen));
  painter.setBrush(Colour(colours.Now));
  painter.drawEllipse(Outline(p.Led));
  for (int corner = scTopLeft; corner <= scBottomLeft; ++corner)
    PaintMarker(painter, p.Markers[std::size_t(corner)], corners_[std::size_t(corner)], colours);
}

void MonitorWidget::mousePressEvent(QMouseEvent* event) {
  // The size goes along because the picture's layout depends on it.
  if (event->button() == Qt::LeftButton) click_(size(), event->position().toPoint());
}

}  // namespace platform::qt
