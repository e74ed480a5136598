/*
 * Blacks out the screens other than the saver's and passes on the input they get. QtCovers creates
 * and owns a window per remaining screen; each paints itself black, sends keys, buttons and wheel
 * to one callback and pointer moves to the other.
 */
#include "backends/qt/qt_covers.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace platform::qt {

QtCoverWindow::QtCoverWindow(QScreen* screen, std::function<void()> onEnd,
                             std::function<void(QPointF)> onMove)
    : onEnd_(std::move(onEnd)), onMove_(std::move(onMove)) {
  setScreen(screen);
  setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus);
  setGeometry(screen->geometry());
  setCursor(Qt::BlankCursor);
}

void QtCoverWindow::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(QRect(QPoint(0, 0), size()), Qt::black);
}

void QtCoverWindow::keyPressEvent(QKeyEvent*) { onEnd_(); }
void QtCoverWindow::mousePressEvent(QMouseEvent*) { onEnd_(); }
void QtCoverWindow::wheelEvent(QWheelEvent*) { onEnd_(); }

void QtCoverWindow::mouseMoveEvent(QMouseEvent* event) {
  // Desktop coordinates, so that positions from covers on different screens can be compared.
  onMove_(event->globalPosition());
}

QtCovers::QtCovers(QScreen* saverScreen, const std::function<void()>& onEnd,
                   const std::function<void(QPointF)>& onMove) {
  for (QScreen* screen : QGuiApplication::screens()) {
    // With a null saver screen nothing is skipped; with a single monitor no cover is made.
    if (screen == saverScreen) continue;
    auto cover = std::make_unique<QtCoverWindow>(screen, onEnd, onMove);
    cover->showFullScreen();
    covers_.push_back(std::move(cover));
  }
}

}  // namespace platform::qt
