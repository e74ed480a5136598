/*
 * Puts a black topmost popup over each secondary monitor and turns input on those windows into two
 * callbacks. The constructor lists the monitors once and creates the windows; WindowProc then
 * finds the object through the window's user data and calls onEnd_ or onMove_, neither of which
 * may be empty. The windows hold a bare pointer to the object, which is why it can be neither
 * copied nor moved.
 */
#include "backends/win32/win_covers.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kCoverClass[] = L"SaverEngineCover";

BOOL CALLBACK AddSecondary(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcMonitor);
  // FALSE would stop the enumeration: a monitor whose info cannot be read is skipped and the
  // others still follow.
  return TRUE;
}

}  // namespace

bool IsEndingInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return true;
  }
  return false;
}

std::vector<RECT> SecondaryMonitors() {
  std::vector<RECT> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddSecondary, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

WinCovers::WinCovers(std::function<void()> onEnd, std::function<void(int, int)> onMove)
    : onEnd_(std::move(onEnd)), onMove_(std::move(onMove)) {
  RegisterWindowClass(kCoverClass, WindowProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (const RECT& monitor : SecondaryMonitors()) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kCoverClass, L"", WS_POPUP,
                                  monitor.left, monitor.top, monitor.right - monitor.left,
                                  monitor.bottom - monitor.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) continue;  // that monitor keeps its desktop; the saver runs on
    // Messages sent during CreateWindowExW come before this pointer is set; WindowProc leaves them
    // to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    windows_.push_back(window);
  }
}

WinCovers::~WinCovers() {
  for (HWND window : windows_) {
    // DestroyWindow sends messages before it returns; with the pointer cleared they no longer
    // reach the object.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
}

LRESULT CALLBACK WinCovers::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<WinCovers*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, w, l);
  if (IsEndingInput(message)) {
    self->onEnd_();
    return 0;
  }
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // the saver keeps the keyboard; the click itself ends it
    case WM_MOUSEMOVE: {
      // The casts keep the sign: 0xFFFF is -1, not 65535. ClientToScreen then adds the window's
      // origin, so x 10 on a monitor starting at -1920 becomes -1910.
      POINT at{short(LOWORD(l)), short(HIWORD(l))};
      ClientToScreen(window, &at);
      self->onMove_(at.x, at.y);
      return 0;
    }
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace platform::win32
