#pragma once
// The saver window: a native window whose backing store receives the changed parts of each
// frame, flushed to the screen at once, so the server copies only those. The video panel is
// composed into the same store over the frame, so the two never flicker against each other.
// Over the screen of an X server that shares memory with the program, frames composed in the
// window's frame surface skip the store: the server reads the changed parts where they were
// composed, with the panel drawn over them there.
#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backends/qt/qt_covers.h"
#include "backends/qt/qt_x11.h"
#include "platform/window.h"

namespace platform::qt {

// The video panel, drawn into the window's frames: what changes in it shows with the next
// frame that covers it, in the frame's one paint and flush.
class QtPanel : public Panel {
public:
  void SetBounds(const TRect& bounds) override { bounds_ = bounds; }
  TRect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }
  void Present(const gfx::TBitmap& picture) override;
  bool TakeWaitingPicture() override { return std::exchange(waiting_, false); }
  void SetCursorHidden(bool) override {}  // the panel shares its window's cursor

  // Draws the panel (black where no picture covers it) in device pixels.
  void PaintOn(class QPainter& painter) const;
  // The same into the part of a frame inside the area.
  void DrawInto(gfx::TBitmap& frame, const TRect& area) const;

private:
  TRect bounds_;
  bool visible_ = false;
  bool waiting_ = false;
  gfx::TBitmap picture_;  // a copy: the panel is redrawn with every frame
};

class QtSaverWindow : public Window, private QWindow {
public:
  // Ends on input when shown over the screen, and covers every other monitor black while shown.
  // Inside a host's window (hostWindow set) it never ends on input, takes the host window's size
  // and follows it (OnResize), until the host is gone (OnHostGone). With scalesPreview, a host
  // window much smaller than its screen gets frames of the screen's size, shown scaled down.
  explicit QtSaverWindow(std::optional<std::uint64_t> hostWindow, bool scalesPreview = false);
  ~QtSaverWindow() override;

  TShowing Showing() const override { return showing_; }
  int Width() const override { return frameSize_.width(); }
  int Height() const override { return frameSize_.height(); }
  void Show() override;
  void Hide() override;
  using Window::Present;
  void Present(const gfx::TBitmap& frame, std::span<const TRect> rects) override;
  gfx::TBitmap FrameSurface(int width, int height) override;
  void SetCursorHidden(bool hidden) override;
  Panel& VideoPanel() override { return panel_; }

  // The native window, for the toolkit's own calls (grabbing, synthetic events).
  QWindow* Handle() { return this; }

private:
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  void EndInput();
  // A pointer position on the desktop, reported in the window's device pixels.
  void MovedTo(QPointF global);
  // Looks at the host window: gone, or of another size than the window.
  void WatchHost();
  // Takes the host window's device size and the frames' size that goes with it.
  void FitToHost(QSize host);
  // The screen under the middle of the host window.
  QScreen* HostScreen() const;
  QRect ToLogical(const TRect& area) const;
  // Repaints the region of the store: the frame's rectangles (device pixels), then the panel.
  void Paint(const QRegion& logical, const gfx::TBitmap* frame, std::span<const TRect> rects);
  // Whether frames go through the shared image: it has the window's size.
  bool ShowsShared() const;
  // Puts the frame's rectangles into the shared image (unless the frame is that image), the
  // panel over them, and has the server show them.
  void PresentShared(const gfx::TBitmap& frame, std::span<const TRect> rects);

  std::unique_ptr<QWindow> host_;
  std::uint64_t hostId_ = 0;
  QTimer hostWatch_;
  const bool endsOnInput_;
  const bool scalesPreview_;
  TShowing showing_ = TShowing::Screen;
  QSize deviceSize_;  // the window's
  QSize frameSize_;   // the frames', which are scaled to the window's size
  QBackingStore store_;
  std::unique_ptr<X11SharedImage> shared_;  // the frame surface's pixels
  gfx::TBitmap sharedView_;                 // a view of them
  std::vector<TRect> sharedRects_;          // the last present's, kept for its capacity
  bool surfaceGiven_ = false;
  bool sharedShown_ = false;  // the window shows the shared image, rather than the store
  QtPanel panel_;
  std::unique_ptr<QtCovers> covers_;
  bool painted_ = false;
  bool wasActive_ = false;
};

}  // namespace platform::qt
