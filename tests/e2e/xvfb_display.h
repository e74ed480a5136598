#pragma once
// A private virtual X display for whole-program runs, and what a test does on it as a window
// manager or a user would: find a program's window by its title, take its picture, ask it to
// close, press a key in it. Xlib's own header stays out, so its macros do not reach the tests.
#include <sys/types.h>

#include <string>
#include <vector>
#include <vector>

#include "gfx/bitmap.h"

typedef struct _XDisplay Display;

namespace e2e {

using XWindow = unsigned long;

inline constexpr const char* kXvfb = "/usr/bin/Xvfb";

// A private X server; its display number comes back through -displayfd once it accepts clients.
class XvfbServer {
public:
  explicit XvfbServer(const std::string& screen);
  // Another server program that takes -displayfd, with its own arguments; hostDisplay is the
  // display a nested server shows itself on.
  XvfbServer(const std::string& program, const std::vector<std::string>& args,
             const std::string& hostDisplay);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Name() const { return display_; }
  // The test's own connection; null when the server did not start.
  Display* X() const { return x_; }

private:
  pid_t pid_ = -1;
  std::string display_;
  Display* x_ = nullptr;
};

// The pixels of an X window (0x00RRGGBB on a 24-bit TrueColor screen); none for a window that
// has gone.
gfx::TBitmap Capture(Display* x, XWindow window);

// A shown top-level window whose title (WM_NAME) is the given text, other than those excepted,
// or 0. Windows that go away while they are looked at are passed over.
XWindow ShownWindowNamed(Display* x, const std::string& title, const std::vector<XWindow>& except = {});
// Polls for that window until it is shown or the timeout has passed (0 then).
XWindow WaitForWindowNamed(Display* x, const std::string& title, int timeoutMs);

// A window of the kind a host daemon hands the saver, shown on the root window.
XWindow MapHostWindow(Display* x, int left, int top, unsigned width, unsigned height,
                      unsigned long background);

// The window that has the keyboard focus (0 for none or the pointer root).
XWindow FocusedWindow(Display* x);

// What a window manager sends when the user closes a window: WM_DELETE_WINDOW.
void RequestClose(Display* x, XWindow window);
// A key pressed and released in the window, as synthetic core events.
void PressKey(Display* x, XWindow window, unsigned long keysym);

}  // namespace e2e
