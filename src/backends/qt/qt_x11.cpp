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

}  // namespace

bool OnX11() { return X11Display() != nullptr; }

std::optional<X11Size> X11WindowSize(std::uint64_t window) {
  Display* display = X11Display();
  if (!display) return std::nullopt;
  // A wrong window id is an X error, which would otherwise end the program.
  XSync(display, False);
  lastError = 0;
  auto previous = XSetErrorHandler(RecordError);
  XWindowAttributes attributes{};
  Status ok = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!ok || lastError != 0) return std::nullopt;
  return X11Size{attributes.width, attributes.height};
}

void EndQuietlyWhenTheServerGoes() {
  XSetIOErrorHandler([](Display*) -> int { std::exit(1); });
}

std::uint64_t X11RootWindow() {
  Display* display = X11Display();
  return display ? DefaultRootWindow(display) : 0;
}

}  // namespace platform::qt
