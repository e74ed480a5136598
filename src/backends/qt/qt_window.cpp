/*
 * Shows composed frames in a native window, either full screen or as the child of a host's X11
 * window. Present takes one of two paths: the shared X11 image while it fits the window, otherwise
 * Paint, which draws into the backing store and flushes it. The flags painted_ and sharedShown_
 * record which of the two holds what the window shows, and a change of path makes the next drawing
 * cover the whole window. Sizes come in frame pixels, device pixels and the toolkit's logical
 * units, tied together by frameSize_, deviceSize_ and the pixel ratio.
 */
#include "backends/qt/qt_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <string>

#include "backends/qt/qt_x11.h"
#include "base/exceptions.h"
#include "gfx/canvas.h"

namespace platform::qt {
namespace {

// A view of the bitmap's pixels: 0x00RRGGBB words are the toolkit's opaque RGB32 format.
QImage Wrap(const gfx::TBitmap& bitmap, qreal ratio) {
  // This QImage constructor copies nothing, so the bitmap must outlive the image and keep its
  // pixels where they are.
  QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
               qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  return image;
}

// Rounds to the nearest pixel, since a fractional ratio rarely gives whole numbers: 1536 logical
// units at 1.25 make 1920 pixels.
QSize DeviceSize(QSize logical, qreal ratio) {
  return QSize(int(std::lround(logical.width() * ratio)),
               int(std::lround(logical.height() * ratio)));
}

QRect DeviceGeometry(const QScreen& screen) {
  const qreal ratio = screen.devicePixelRatio();
  const QRect logical = screen.geometry();
  return QRect(QPoint(int(std::lround(logical.x() * ratio)), int(std::lround(logical.y() * ratio))),
               DeviceSize(logical.size(), ratio));
}

// A host window at most this part of its screen's width and height is a preview.
constexpr int kPreviewFraction = 2;

// How often a host window is looked at. Hosts resize and close rarely, and a look costs a
// round trip to the server.
constexpr int kHostWatchMs = 200;

std::string HexId(std::uint64_t id) {
  // The longest text is "0x", 16 digits and the closing zero, 19 characters in all.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
  return text;
}

void FillBlack(gfx::TCanvas& canvas, const TRect& area) {
  canvas.Brush.Color = gfx::clBlack;
  canvas.Brush.Bitmap = nullptr;
  canvas.FillRect(area);
}

}  // namespace

// Draws nothing itself: the picture waits here until a frame is painted, and the flag stays set
// until TakeWaitingPicture clears it.
void QtPanel::Present(const gfx::TBitmap& picture) {
  picture_ = picture;
  waiting_ = true;
}

void QtPanel::DrawInto(gfx::TBitmap& frame, const TRect& area) const {
  const TRect part = gfx::Intersect(area, bounds_);
  if (part.IsEmpty()) return;
  gfx::TCanvas canvas(frame);
  canvas.CopyMode = SRCCOPY;
  FillBlack(canvas, part);
  // The picture is cropped to the panel, never scaled. Its source rectangle is the same area
  // counted from the panel's corner: with the panel at Left 100, a part starting at 120 reads the
  // picture from column 20.
  const TRect pictured = gfx::Intersect(part, {bounds_.Left, bounds_.Top, bounds_.Left + picture_.Width(),
                                               bounds_.Top + picture_.Height()});
  if (!pictured.IsEmpty())
    canvas.CopyRect(pictured, picture_,
                    {pictured.Left - bounds_.Left, pictured.Top - bounds_.Top, pictured.Right - bounds_.Left,
                     pictured.Bottom - bounds_.Top});
}

void QtPanel::PaintOn(QPainter& painter) const {
  // The bounds are in device pixels but the painter works in logical units, so they are divided by
  // the ratio. Wrap gives the image the same ratio, which keeps one picture pixel on one device
  // pixel.
  qreal ratio = painter.device()->devicePixelRatioF();
  QRectF area(bounds_.Left / ratio, bounds_.Top / ratio, bounds_.Width() / ratio,
              bounds_.Height() / ratio);
  painter.save();
  // Intersecting keeps the caller's clip to the changed region; replacing it would let the panel
  // paint outside what is flushed.
  painter.setClipRect(area, Qt::IntersectClip);
  painter.fillRect(area, Qt::black);
  if (!picture_.Empty()) painter.drawImage(area.topLeft(), Wrap(picture_, ratio));
  painter.restore();
}

QtSaverWindow::QtSaverWindow(std::optional<std::uint64_t> hostWindow, bool scalesPreview)
    : endsOnInput_(!hostWindow), scalesPreview_(scalesPreview), store_(this) {
  if (hostWindow) {
    // The checks come before any window is wrapped, so a wrong id ends in an exception with a
    // readable message.
    if (!OnX11()) throw base::Exception("Drawing into a host window needs an X11 display");
    std::optional<X11Size> size = X11WindowSize(*hostWindow);
    if (!size)
      throw base::Exception("There is no X11 window " + HexId(*hostWindow) + " to draw into");
    host_.reset(QWindow::fromWinId(WId(*hostWindow)));
    // The id has to be set before FitToHost, which finds the host's screen through it.
    hostId_ = *hostWindow;
    setParent(host_.get());
    FitToHost(QSize(size->width, size->height));
    setGeometry(QRect(QPoint(0, 0), deviceSize_ / devicePixelRatio()));
    // The host is another program's window: nothing tells this one when it changes.
    hostWatch_.callOnTimeout([this] { WatchHost(); });
    hostWatch_.start(kHostWatchMs);
  } else {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) throw base::Exception("There is no screen to show the saver on");
    setScreen(screen);
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setGeometry(screen->geometry());
    deviceSize_ = DeviceSize(screen->geometry().size(), screen->devicePixelRatio());
    frameSize_ = deviceSize_;
  }
  store_.resize(size());
}

QtSaverWindow::~QtSaverWindow() {
  // The covers call back into this window, so they go before it is taken down.
  covers_.reset();
  // The host's stand-in window would otherwise delete this one as its child.
  destroy();
  setParent(nullptr);
}

void QtSaverWindow::Show() {
  if (endsOnInput_) {
    showFullScreen();
    requestActivate();
    // A second Show without a Hide between them keeps the covers it has.
    if (!covers_)
      covers_ = std::make_unique<QtCovers>(
          screen(), [this] { EndInput(); }, [this](QPointF global) { MovedTo(global); });
  } else {
    show();
  }
}

void QtSaverWindow::Hide() {
  covers_.reset();
  QWindow::hide();
}

void QtSaverWindow::Present(const gfx::TBitmap& frame, std::span<const TRect> rects) {
  if (ShowsShared()) return PresentShared(frame, rects);
  QRegion region;
  const TRect bounds{0, 0, frame.Width(), frame.Height()};
  for (const TRect& rect : rects) {
    const TRect inFrame = gfx::Intersect(gfx::Normalized(rect), bounds);
    if (!inFrame.IsEmpty()) region += ToLogical(inFrame);
  }
  // Until the store has been painted its contents mean nothing, so the first paint takes the whole
  // window instead of the changed region.
  if (!region.isEmpty()) Paint(painted_ ? region : QRegion(QRect(QPoint(0, 0), size())), &frame, rects);
}

gfx::TBitmap QtSaverWindow::FrameSurface(int width, int height) {
  // One surface a window: two owners would compose into the same pixels.
  if (surfaceGiven_ || showing_ != TShowing::Screen || QSize(width, height) != deviceSize_)
    return Window::FrameSurface(width, height);
  // Set before the attempt, so a server that refuses shared memory is asked just once; later calls
  // get the ordinary surface.
  surfaceGiven_ = true;
  shared_ = X11SharedImage::Create(winId(), width, height);
  if (!shared_) return Window::FrameSurface(width, height);
  // Both bitmaps look at the same memory, which shared_ owns. That is how PresentShared can tell a
  // frame composed in place from one that has to be copied.
  sharedView_ = gfx::TBitmap::Over(shared_->Bits(), width, height);
  return gfx::TBitmap::Over(shared_->Bits(), width, height);
}

// Compared anew at each use: once the window's size or pixel ratio changes, the image no longer
// fits and frames go through the store.
bool QtSaverWindow::ShowsShared() const {
  return shared_ && DeviceSize(size(), devicePixelRatio()) == QSize(shared_->Width(), shared_->Height());
}

void QtSaverWindow::PresentShared(const gfx::TBitmap& frame, std::span<const TRect> rects) {
  const TRect all{0, 0, shared_->Width(), shared_->Height()};
  const TRect bounds = gfx::Intersect(all, {0, 0, frame.Width(), frame.Height()});
  sharedRects_.clear();
  for (const TRect& rect : rects) {
    const TRect part = gfx::Intersect(gfx::Normalized(rect), bounds);
    if (!part.IsEmpty()) sharedRects_.push_back(part);
  }
  if (sharedRects_.empty()) return;
  // Equal addresses mean the frame was composed in the shared image itself, so its pixels are
  // already in place.
  const bool copies = frame.Bits() != sharedView_.Bits();
  gfx::TCanvas canvas(sharedView_);
  canvas.CopyMode = SRCCOPY;
  // What the window showed until now came from the store: the shared image is shown whole, as
  // the store's first paint is.
  if (!sharedShown_ && copies) FillBlack(canvas, all);
  if (copies)
    for (const TRect& part : sharedRects_) canvas.CopyRect(part, frame, part);
  if (!sharedShown_) {
    // Replaced after the copying above: only the given rectangles are copied, but the whole image
    // is shown this first time.
    sharedRects_.assign(1, all);
    sharedShown_ = true;
    painted_ = false;  // the store no longer has what the window shows
  }
  // The panel is drawn after the frame's pixels, over the same rectangles, so each shown part
  // carries its piece of the panel.
  if (panel_.Visible())
    for (const TRect& part : sharedRects_) panel_.DrawInto(sharedView_, part);
  shared_->Show(sharedRects_);
}

void QtSaverWindow::Paint(const QRegion& logical, const gfx::TBitmap* frame, std::span<const TRect> rects) {
  if (store_.size() != size()) store_.resize(size());
  store_.beginPaint(logical);
  {
    QPainter painter(store_.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The clip is set before the scaling below, because the region is in the window's logical
    // units, not the frame's.
    painter.setClipRegion(logical);
    if (!painted_) painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    // For a preview the painter shrinks all that follows, the panel included: frames of 1920x1080
    // in a host of 480x270 are drawn at a quarter of their size.
    if (frameSize_ != deviceSize_) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.scale(qreal(deviceSize_.width()) / frameSize_.width(),
                    qreal(deviceSize_.height()) / frameSize_.height());
    }
    if (frame) {
      const qreal ratio = devicePixelRatio();
      const QImage image = Wrap(*frame, ratio);
      const TRect bounds{0, 0, frame->Width(), frame->Height()};
      for (const TRect& rect : rects) {
        const TRect r = gfx::Intersect(gfx::Normalized(rect), bounds);
        if (r.IsEmpty()) continue;
        // The target point is in logical units while the source rectangle counts the image's own
        // pixels.
        painter.drawImage(QPointF(r.Left / ratio, r.Top / ratio), image, QRectF(r.Left, r.Top, r.Width(), r.Height()));
      }
    }
    if (panel_.Visible()) panel_.PaintOn(painter);
  }
  store_.endPaint();
  painted_ = true;
  sharedShown_ = false;
  // An unexposed window is painted but not flushed; exposeEvent flushes the whole store when it
  // appears.
  if (isExposed()) store_.flush(logical);
}

// Turns frame pixels into a logical rectangle that is sure to cover them. At a scale of 0.25, Left
// 3 and width 8 span 0.75 to 2.75; the floor gives 0 and the rounded width 2, which would stop
// short, and the added 1 takes it to 3.
QRect QtSaverWindow::ToLogical(const TRect& area) const {
  const qreal ratio = devicePixelRatio();
  const qreal sx = qreal(deviceSize_.width()) / frameSize_.width() / ratio;
  const qreal sy = qreal(deviceSize_.height()) / frameSize_.height() / ratio;
  return QRect(int(std::floor(area.Left * sx)), int(std::floor(area.Top * sy)),
               int(std::ceil(area.Width() * sx)) + 1, int(std::ceil(area.Height() * sy)) + 1);
}

void QtSaverWindow::SetCursorHidden(bool hidden) {
  if (hidden)
    setCursor(Qt::BlankCursor);
  else
    unsetCursor();
}

void QtSaverWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  // Until the store has painted, the shared image answers too (black until a frame comes), so
  // the store's memory is never touched.
  if (ShowsShared() && (sharedShown_ || !painted_)) {
    const TRect all{0, 0, shared_->Width(), shared_->Height()};
    shared_->Show({&all, 1});
    sharedShown_ = true;
    return;
  }
  if (!painted_) {
    Paint(QRect(QPoint(0, 0), size()), nullptr, {});
    return;
  }
  store_.flush(QRect(QPoint(0, 0), size()));
}

void QtSaverWindow::resizeEvent(QResizeEvent*) {
  // WatchHost resizes the store itself, so the event may find nothing left to do. Otherwise the
  // resized store needs a full paint, which clearing painted_ brings about.
  if (store_.size() == size()) return;
  store_.resize(size());
  painted_ = false;
}

void QtSaverWindow::WatchHost() {
  std::optional<X11Size> host = X11WindowSize(hostId_);
  if (!host) {
    // Stopped before the callback, so the host's end is reported once.
    hostWatch_.stop();
    if (OnHostGone) OnHostGone();
    return;
  }
  const QSize device(host->width, host->height);
  if (device == deviceSize_) return;
  FitToHost(device);
  setGeometry(QRect(QPoint(0, 0), deviceSize_ / devicePixelRatio()));
  store_.resize(size());
  painted_ = false;
  // Called last, when the sizes and the store already agree. The numbers are the frames' size, so
  // a preview that stays a preview reports the screen's size again.
  if (OnResize) OnResize(Width(), Height());
}

// Starts from frames of the host's own size and changes to a preview only if both sides fit the
// fraction. On a 1920x1080 screen a host of 960x540 is a preview, one of 961x540 is not.
void QtSaverWindow::FitToHost(QSize host) {
  deviceSize_ = host;
  frameSize_ = host;
  showing_ = TShowing::HostWindow;
  QScreen* screen = scalesPreview_ ? HostScreen() : nullptr;
  if (!screen) return;
  const QSize full = DeviceGeometry(*screen).size();
  if (host.width() * kPreviewFraction <= full.width() && host.height() * kPreviewFraction <= full.height()) {
    frameSize_ = full;
    showing_ = TShowing::HostPreview;
  }
}

// Falls back to the primary screen when the host is gone or its middle lies on no screen; the
// result is null when there is no screen at all, which FitToHost accepts.
QScreen* QtSaverWindow::HostScreen() const {
  if (std::optional<X11Point> centre = X11WindowCentre(hostId_))
    for (QScreen* screen : QGuiApplication::screens())
      if (DeviceGeometry(*screen).contains(centre->x, centre->y)) return screen;
  return QGuiApplication::primaryScreen();
}

void QtSaverWindow::keyPressEvent(QKeyEvent*) { EndInput(); }
void QtSaverWindow::mousePressEvent(QMouseEvent*) { EndInput(); }
void QtSaverWindow::wheelEvent(QWheelEvent*) { EndInput(); }

void QtSaverWindow::mouseMoveEvent(QMouseEvent* event) {
  MovedTo(event->globalPosition());
}

void QtSaverWindow::MovedTo(QPointF global) {
  if (!endsOnInput_ || !OnMouseMove) return;
  // For a window at (1920, 0) with ratio 2, the desktop point (1970, 40) becomes (100, 80). Points
  // reported by the covers can lie outside the window, even at negative coordinates.
  QPointF device = (global - QPointF(geometry().topLeft())) * devicePixelRatio();
  OnMouseMove(int(device.x()), int(device.y()));
}

// Losing the focus ends the saver only after it has been gained, so a window that never became
// active is not ended by a stray event.
void QtSaverWindow::focusInEvent(QFocusEvent*) { wasActive_ = true; }

void QtSaverWindow::focusOutEvent(QFocusEvent*) {
  // A message box of the standard handler takes the focus; the saver goes on under it.
  if (QApplication::activeModalWidget()) wasActive_ = false;
  if (wasActive_) EndInput();
}

// The one gate for keys, buttons, wheel, focus and covers: inside a host window it does nothing.
void QtSaverWindow::EndInput() {
  if (endsOnInput_ && OnEndInput) OnEndInput();
}

}  // namespace platform::qt
