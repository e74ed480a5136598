#pragma once
// The hot-corner picture: a monitor drawn in the widget's rectangle, each screen corner marked
// with its action, and clicks near a corner reported.
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "components/controls.h"

namespace platform::qt {

class MonitorWidget : public QWidget {
public:
  MonitorWidget(QWidget* parent, std::function<void(components::TScreenCorner)> click);

  void SetCorners(const std::array<components::TCornerAction, 4>& corners);
  // The corner whose area (a third of the monitor's width and height, at that corner) holds the
  // point; nothing in between.
  std::optional<components::TScreenCorner> CornerAt(QPointF point) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QRectF Body() const;
  QRectF Screen() const;
  QColor Shade(QColor colour) const;
  void PaintMarker(class QPainter& painter, QPointF centre, double size, components::TCornerAction action) const;

  std::function<void(components::TScreenCorner)> click_;
  std::array<components::TCornerAction, 4> corners_{};
};

}  // namespace platform::qt
