#pragma once
// A message shown inside a host daemon's window, where a run that could not start waits for the
// host to end it: light text over black, wrapped and sized to the window, down to a small
// preview. It follows the host window's size.
#include <QRasterWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::qt {

class QtHostMessage : public QRasterWindow {
public:
  // onHostGone runs when the host window has gone. Throws base::Exception when there is no such
  // window.
  QtHostMessage(std::uint64_t hostWindow, const QString& text, std::function<void()> onHostGone);
  ~QtHostMessage() override;

private:
  void paintEvent(QPaintEvent* event) override;
  void FollowHost();

  std::unique_ptr<QWindow> host_;
  std::uint64_t hostId_;
  QString text_;
  std::function<void()> onHostGone_;
  QTimer hostWatch_;
};

}  // namespace platform::qt
