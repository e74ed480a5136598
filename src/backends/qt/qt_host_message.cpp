/*
 * Draws a message in a child of another program's X11 window. The constructor checks that the host
 * exists, wraps it as the parent and starts a timer; each tick reads the host's size again and
 * either fits the message to it or reports that the host has gone.
 */
#include "backends/qt/qt_host_message.h"

#include <QPainter>

#include <algorithm>
#include <optional>

#include "backends/qt/qt_x11.h"
#include "base/exceptions.h"

namespace platform::qt {
namespace {

constexpr int kHostWatchMs = 200;

// X11 sizes are in device pixels, Qt geometry is not: a host 1000 wide at ratio 2 gives 500.
QRect HostArea(const X11Size& size, qreal ratio) {
  return QRect(0, 0, int(size.width / ratio), int(size.height / ratio));
}

}  // namespace

QtHostMessage::QtHostMessage(std::uint64_t hostWindow, const QString& text,
                             std::function<void()> onHostGone)
    : hostId_(hostWindow), text_(text), onHostGone_(std::move(onHostGone)) {
  std::optional<X11Size> size = OnX11() ? X11WindowSize(hostWindow) : std::nullopt;
  if (!size) throw base::Exception("There is no X11 window to show the message in");
  host_.reset(QWindow::fromWinId(WId(hostWindow)));
  setParent(host_.get());
  setGeometry(HostArea(*size, devicePixelRatio()));
  hostWatch_.callOnTimeout([this] { FollowHost(); });
  hostWatch_.start(kHostWatchMs);
  show();
}

QtHostMessage::~QtHostMessage() {
  // The host's stand-in window would otherwise delete this one as its child.
  destroy();
  setParent(nullptr);
}

void QtHostMessage::FollowHost() {
  std::optional<X11Size> size = X11WindowSize(hostId_);
  if (!size) {
    // Stopped before the callback, so that the host's end is reported once.
    hostWatch_.stop();
    onHostGone_();
    return;
  }
  const QRect area = HostArea(*size, devicePixelRatio());
  if (area != geometry()) setGeometry(area);
}

// The text takes at most a line a twelfth of the window high, and shrinks until it fits.
void QtHostMessage::paintEvent(QPaintEvent*) {
  const QRect all(QPoint(0, 0), size());
  QPainter painter(this);
  painter.fillRect(all, Qt::black);
  painter.setPen(QColor(0xE0, 0xE0, 0xE0));
  const QRect box = all.adjusted(width() / 16, height() / 16, -width() / 16, -height() / 16);
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  QFont font = painter.font();
  // A height of 240 starts at 20 pixels; 60 gives 5, raised to 8. If even 6 does not fit, the text
  // is drawn at 6 anyway.
  for (int pixels = std::clamp(height() / 12, 8, 32); pixels >= 6; --pixels) {
    font.setPixelSize(pixels);
    painter.setFont(font);
    if (box.contains(painter.boundingRect(box, flags, text_))) break;
  }
  painter.drawText(box, flags, text_);
}

}  // namespace platform::qt
