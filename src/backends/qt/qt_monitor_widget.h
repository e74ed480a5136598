#pragma once
// Draws the hot-corner control's monitor picture, and reports where it is clicked.
#include <QWidget>

#include <array>
#include <functional>

#include "components/controls.h"

namespace platform::qt {

class MonitorWidget : public QWidget {
public:
  // click is called with the widget's size and the point of each left click.
  MonitorWidget(QWidget* parent, std::function<void(QSize, QPoint)> click);

  void SetCorners(const std::array<components::TCornerAction, 4>& corners);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  std::function<void(QSize, QPoint)> click_;
  std::array<components::TCornerAction, 4> corners_{};
};

}  // namespace platform::qt
