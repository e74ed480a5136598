#pragma once
// The black windows over every monitor but the full-screen saver's own: the desktop stays hidden
// everywhere while the saver runs, and input over any monitor ends the saver.
#include <QPointF>
#include <QRasterWindow>

#include <functional>
#include <memory>
#include <vector>

class QScreen;

namespace platform::qt {

class QtCoverWindow : public QRasterWindow {
public:
  // onEnd: a key, a button or the wheel; onMove: the pointer's position on the desktop.
  QtCoverWindow(QScreen* screen, std::function<void()> onEnd, std::function<void(QPointF)> onMove);

private:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

  std::function<void()> onEnd_;
  std::function<void(QPointF)> onMove_;
};

// One cover for each screen but the given one, shown at once; they go with the object.
class QtCovers {
public:
  QtCovers(QScreen* saverScreen, const std::function<void()>& onEnd,
           const std::function<void(QPointF)>& onMove);

private:
  std::vector<std::unique_ptr<QtCoverWindow>> covers_;
};

}  // namespace platform::qt
