/*
 * Wraps the few Xlib calls the backend makes on the toolkit's own display connection. Requests
 * that may name a vanished window or be refused by the server run through Guarded, which turns X
 * errors into a false result. The rest builds and shows a shared-memory image: Create goes step by
 * step and gives up at the first failure, leaving Server's destructor to undo what was done so
 * far, and Show has the server read rectangles from that memory and waits for it.
 */
#include "backends/qt/qt_x11.h"

#include <QGuiApplication>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

// Xlib comes last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace platform::qt {
namespace {

// Needs the application object to exist; null when the toolkit runs on another platform than X11.
Display* X11Display() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// Kept outside Guarded because Xlib hands an error handler no data of the caller's.
int lastError = 0;
int RecordError(Display*, XErrorEvent* event) {
  lastError = event->error_code;
  return 0;
}

// Runs a request on the window; false when it failed or raised an X error. A wrong window id is
// an X error, which would otherwise end the program.
template <typename Request>
bool Guarded(Display* display, Request request) {
  // Errors of earlier requests are delivered now, to the handler they belong to, and not mistaken
  // for this request's.
  XSync(display, False);
  lastError = 0;
  auto previous = XSetErrorHandler(RecordError);
  const bool ok = request() != 0;
  // Xlib only queues many requests, so a nonzero result may come before the server has refused.
  // Waiting here makes the error arrive while RecordError is still installed.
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
  // Xlib ends the process even if this handler returns, so leaving through std::exit here loses
  // nothing and runs the exit handlers.
  XSetIOErrorHandler([](Display*) -> int { std::exit(1); });
}

std::optional<X11Point> X11WindowCentre(std::uint64_t window) {
  Display* display = X11Display();
  std::optional<X11Size> size = X11WindowSize(window);
  if (!display || !size) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The window can vanish after its size was read, so this request is guarded as well. For a
  // 400x300 window whose corner is at (100, 50) on the root, the point (200, 150) becomes (300,
  // 200).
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

struct X11SharedImage::Server {
  Display* display = nullptr;
  Window window = 0;
  // The XImage keeps a pointer to this structure, so a Server must stay at its address; it is
  // handed on by unique_ptr for that reason.
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  GC gc = nullptr;
  bool attached = false;

  // Copes with a half-built state, since Create can stop after any step. The sync makes the server
  // handle the detach before the program unmaps the memory.
  ~Server() {
    if (attached) XShmDetach(display, &segment);
    if (gc) XFreeGC(display, gc);
    if (attached) XSync(display, False);
    if (image) {
      image->data = nullptr;  // the segment is not Xlib's to free
      XDestroyImage(image);
    }
    if (segment.shmaddr) shmdt(segment.shmaddr);
  }
};

namespace {

// 32-bit pixels of red, green and blue bytes in the words' low 24 bits, in this processor's
// byte order: the layout of gfx::Pixel.
bool ShowsPixelsAsTheyAre(const XWindowAttributes& window, const XImage& image) {
  // The server reads the words as raw bytes, so its byte order has to match the processor's; no
  // conversion takes place on the way.
  const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return window.depth == 24 && window.visual->red_mask == 0xFF0000 &&
         window.visual->green_mask == 0x00FF00 && window.visual->blue_mask == 0x0000FF &&
         image.bits_per_pixel == 32 && image.byte_order == hostOrder &&
         image.bytes_per_line == image.width * 4;
}

}  // namespace

std::unique_ptr<X11SharedImage> X11SharedImage::Create(std::uint64_t window, int width, int height) {
  Display* display = X11Display();
  if (!display || width <= 0 || height <= 0 || !XShmQueryExtension(display)) return nullptr;
  auto server = std::make_unique<Server>();
  server->display = display;
  server->window = static_cast<Window>(window);
  XWindowAttributes attributes{};
  if (!Guarded(display, [&] { return XGetWindowAttributes(display, server->window, &attributes); }))
    return nullptr;
  // Creates only the description, without pixels: the row length it works out decides the size of
  // the segment below.
  server->image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap,
                                  nullptr, &server->segment, unsigned(width), unsigned(height));
  if (!server->image || !ShowsPixelsAsTheyAre(attributes, *server->image)) return nullptr;
  const std::size_t bytes = std::size_t(server->image->bytes_per_line) * std::size_t(height);
  server->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (server->segment.shmid < 0) return nullptr;
  void* memory = shmat(server->segment.shmid, nullptr, 0);
  // Marked for removal at once: it goes when the program and the server have let it go, even
  // if the program ends abruptly.
  shmctl(server->segment.shmid, IPC_RMID, nullptr);
  // shmat reports failure as -1, not null. Testing after the removal mark means a failed mapping
  // leaves no segment behind.
  if (memory == reinterpret_cast<void*>(-1)) return nullptr;
  server->segment.shmaddr = server->image->data = static_cast<char*>(memory);
  // The server only reads the pixels, so it is asked to attach without write access.
  server->segment.readOnly = True;
  // A server on another machine refuses the segment with an error.
  server->attached = Guarded(display, [&] { return XShmAttach(display, &server->segment); });
  if (!server->attached) return nullptr;
  server->gc = XCreateGC(display, server->window, 0, nullptr);
  auto* bits = reinterpret_cast<gfx::Pixel*>(memory);
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<X11SharedImage>(new X11SharedImage(std::move(server), bits, width, height));
}

X11SharedImage::X11SharedImage(std::unique_ptr<Server> server, gfx::Pixel* bits, int width, int height)
    : server_(std::move(server)), bits_(bits), width_(width), height_(height) {}

// Defaulted here, where Server is a complete type that unique_ptr can delete.
X11SharedImage::~X11SharedImage() = default;

void X11SharedImage::Show(std::span<const gfx::TRect> rects) {
  Server& s = *server_;
  bool shown = false;
  for (const gfx::TRect& rect : rects) {
    const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, width_), bottom = std::min(rect.Bottom, height_);
    if (left >= right || top >= bottom) continue;
    // Source and target positions are the same. The last argument asks for no completion event, as
    // the sync below does the waiting.
    XShmPutImage(s.display, s.window, s.gc, s.image, left, top, left, top, unsigned(right - left),
                 unsigned(bottom - top), False);
    shown = true;
  }
  // One wait serves all the rectangles, and a call that clips to nothing costs no round trip.
  if (shown) XSync(s.display, False);
}

}  // namespace platform::qt
