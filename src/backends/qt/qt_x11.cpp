#include "backends/qt/qt_x11.h"

#include <QGuiApplication>

#include <cstdlib>

// Xlib comes last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace platform::qt {
namespace {

Display* X11Display() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

int lastError = 0;
int RecordError(Display*, XErrorEvent* event) {
  lastError = event->error_code;
  return 0;
}

// Runs a request on the window; false when it failed or raised an X error. A wrong window id is
// an X error, which would otherwise end the program.
template <typename Request>
bool Guarded(Display* display, Request request) {
  XSync(display, False);
  lastError = 0;
  auto previous = XSetErrorHandler(RecordError);
  const bool ok = request() != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  return ok && lastError == 0;
}

}  // namespace

bool OnX11() { return X11Display() != nullptr; }

std::optional<X11Size> X11WindowSize(std::uint64_t window) {
  Display* display = X11Display();
  if (!display) return std::nullopt;
  XWindowAttributes attributes{};
  if (!Guarded(display, [&] { return XGetWindowAttributes(display, static_cast<Window>(window), &attributes); }))
    return std::nullopt;
  return X11Size{attributes.width, attributes.height};
}

void EndQuietlyWhenTheServerGoes() {
  XSetIOErrorHandler([](Display*) -> int { std::exit(1); });
}

std::optional<X11Point> X11WindowCentre(std::uint64_t window) {
  Display* display = X11Display();
  std::optional<X11Size> size = X11WindowSize(window);
  if (!display || !size) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  if (!Guarded(display, [&] {
        return XTranslateCoordinates(display, static_cast<Window>(window), DefaultRootWindow(display),
                                     size->width / 2, size->height / 2, &x, &y, &child);
      }))
    return std::nullopt;
  return X11Point{x, y};
}

std::uint64_t X11RootWindow() {
  Display* display = X11Display();
  return display ? DefaultRootWindow(display) : 0;
}

}  // namespace platform::qt
