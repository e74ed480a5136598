/*
 * Starts an X server as a child process and drives it through Xlib. The constructor learns the
 * display number from a pipe before it connects, and the destructor closes the connection before
 * it stops the child. The window functions work on the connection they are given and keep no state
 * between calls. The title search and the capture hold a QuietErrors, because a window can vanish
 * between two of their requests. Functions that map a window or send events end with XSync, so the
 * server has processed the requests when they return.
 */
#include "e2e/xvfb_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

// Xlib's default handler ends the process on any error; a window that closes between the
// listing and the look at it is not an error of the test.
class QuietErrors {
public:
  // The handler belongs to the whole process, not to x, so errors on other connections are ignored
  // too until the destructor runs.
  explicit QuietErrors(Display* x) : x_(x), previous_(XSetErrorHandler(Ignore)) {}
  ~QuietErrors() {
    // Errors arrive later than the requests that caused them; the sync brings those still under
    // way to Ignore before the previous handler returns.
    XSync(x_, False);
    XSetErrorHandler(previous_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  Display* x_;
  XErrorHandler previous_;
};

bool Shown(Display* x, XWindow window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
}

std::string Title(Display* x, XWindow window) {
  char* name = nullptr;
  if (!XFetchName(x, window, &name) || !name) return {};
  std::string title = name;
  XFree(name);
  return title;
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen)
    : XvfbServer(kXvfb, {"-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "") {}

XvfbServer::XvfbServer(const std::string& program, const std::vector<std::string>& args,
                       const std::string& hostDisplay) {
  int fds[2];
  // pid_ stays -1 and x_ null, so the destructor has nothing to undo.
  if (::pipe(fds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    if (!hostDisplay.empty()) ::setenv("DISPLAY", hostDisplay.c_str(), 1);
    std::vector<std::string> command = {program, "-displayfd", std::to_string(fds[1])};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which must stay unchanged until execv.
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The number comes with a newline; closing the pipe before that would make Xvfb fail.
  std::string text;
  // Reading ends at the newline or at end of file. The parent has closed its copy of the write
  // end, so a child that exits without writing ends the loop and leaves text empty.
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') text += c;
  ::close(fds[0]);
  if (!text.empty()) display_ = ":" + text;
  if (!display_.empty()) x_ = XOpenDisplay(display_.c_str());
}

XvfbServer::~XvfbServer() {
  // This comes before the kill: XCloseDisplay still talks to the server, and Xlib by default ends
  // the process when a connection breaks.
  if (x_) XCloseDisplay(x_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

gfx::TBitmap Capture(Display* x, XWindow window) {
  QuietErrors quiet(x);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, window, &attributes)) return {};
  // The request fails with a null image when the window is not viewable or reaches outside the
  // screen.
  XImage* image =
      XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return {};
  gfx::TBitmap shot(attributes.width, attributes.height);
  for (int y = 0; y < shot.Height(); ++y)
    for (int x0 = 0; x0 < shot.Width(); ++x0)
      shot.SetPixel(x0, y, gfx::Pixel(XGetPixel(image, x0, y)) & gfx::kPixelMask);
  XDestroyImage(image);
  return shot;
}

// Without a window manager the programs' top-level windows are the root window's children.
XWindow ShownWindowNamed(Display* x, const std::string& title, const std::vector<XWindow>& except) {
  QuietErrors quiet(x);
  ::Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  XWindow found = 0;
  // XQueryTree lists children from the bottom of the stack to the top, so the lowest match wins.
  for (unsigned i = 0; i < count && !found; ++i)
    if (std::find(except.begin(), except.end(), children[i]) == except.end() && Shown(x, children[i]) &&
        Title(x, children[i]) == title)
      found = children[i];
  if (children) XFree(children);
  return found;
}

XWindow WaitForWindowNamed(Display* x, const std::string& title, int timeoutMs) {
  XWindow window = 0;
  WaitFor([&] { return (window = ShownWindowNamed(x, title)) != 0; }, timeoutMs);
  return window;
}

XWindow MapHostWindow(Display* x, int left, int top, unsigned width, unsigned height,
                      unsigned long background) {
  ::Window host = XCreateSimpleWindow(x, DefaultRootWindow(x), left, top, width, height, 0, 0, background);
  XMapWindow(x, host);
  XSync(x, False);
  return host;
}

XWindow FocusedWindow(Display* x) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

void RequestClose(Display* x, XWindow window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, whatever events
  // it selected.
  XSendEvent(x, window, False, NoEventMask, &event);
  XSync(x, False);
}

void PressKey(Display* x, XWindow window, unsigned long keysym) {
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = x;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(x);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(x, keysym);
    // Goes to clients that selected this key event on the window, or, as propagation is on, on its
    // nearest ancestor with such a client.
    XSendEvent(x, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XSync(x, False);
}

}  // namespace e2e
