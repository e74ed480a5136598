#include "backends/win32/win_window.h"

#include <algorithm>

#include "base/exceptions.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kSaverClass[] = L"SaverEngineWindow";
constexpr wchar_t kPanelClass[] = L"SaverEngineVideo";
// How often a preview looks at its host's size: nothing tells a child when its parent changes.
constexpr UINT_PTR kHostWatchTimer = 1;
constexpr UINT kHostWatchMs = 200;

template <class T>
T* Self(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Rows of a bitmap as a top-down 32-bit DIB: the bitmap's 0x00RRGGBB words are its BGRX bytes.
BITMAPINFO DibInfo(int width, int rows) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void PaintWith(HWND window, const gfx::TBitmap& bitmap) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  DrawBitmap(dc, bitmap, paint.rcPaint);
  EndPaint(window, &paint);
}

}  // namespace

void DrawBitmap(HDC dc, const gfx::TBitmap& bitmap, const RECT& area) {
  const int left = std::max<int>(area.left, 0);
  const int top = std::max<int>(area.top, 0);
  const int right = std::min<int>(area.right, bitmap.Width());
  const int bottom = std::min<int>(area.bottom, bitmap.Height());
  if (left >= right || top >= bottom) return;
  // A 256-colour display shows the frames, which the decoder already reduced to few colours,
  // through the halftone palette.
  HPALETTE palette = nullptr, previous = nullptr;
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) {
    palette = CreateHalftonePalette(dc);
    previous = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  // Only the area's rows travel, handed over as a picture of their own: the system copies and
  // maps what it is given, not what it draws.
  const int rows = bottom - top;
  const BITMAPINFO info = DibInfo(bitmap.Width(), rows);
  SetDIBitsToDevice(dc, left, top, DWORD(right - left), DWORD(rows), left, 0, 0, UINT(rows), bitmap.Scanline(top), &info,
                    DIB_RGB_COLORS);
  if (palette) {
    SelectPalette(dc, previous, FALSE);
    DeleteObject(palette);
  }
}

WinPanel::WinPanel(HWND parent) {
  RegisterWindowClass(kPanelClass, WindowProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  window_ = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw base::Exception("Cannot create the video window");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinPanel::~WinPanel() {
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void WinPanel::SetBounds(const TRect& bounds) {
  bounds_ = bounds;
  MoveWindow(window_, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), TRUE);
}

void WinPanel::SetVisible(bool visible) {
  visible_ = visible;
  ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void WinPanel::Present(const gfx::TBitmap& picture) {
  picture_ = picture;
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK WinPanel::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  WinPanel* panel = Self<WinPanel>(window);
  if (panel && message == WM_PAINT) {
    PaintWith(window, panel->picture_);
    return 0;
  }
  // Clicks and the cursor belong to the saver window under the panel.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcW(window, message, w, l);
}

WinSaverWindow::WinSaverWindow(std::optional<HWND> host) : endsOnInput_(!host) {
  RegisterWindowClass(kSaverClass, WindowProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (host) {
    RECT client{};
    if (!IsWindow(*host) || !GetClientRect(*host, &client))
      throw base::Exception("There is no window to draw the preview into");
    width_ = client.right;
    height_ = client.bottom;
    window_ = CreateWindowExW(0, kSaverClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, width_,
                              height_, *host, nullptr, instance, nullptr);
  } else {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    window_ = CreateWindowExW(WS_EX_TOPMOST, kSaverClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                              width_, height_, nullptr, nullptr, instance, nullptr);
  }
  if (!window_) throw base::Exception("Cannot create the saver window");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  panel_.emplace(window_);
  if (host) SetTimer(window_, kHostWatchTimer, kHostWatchMs, nullptr);
}

WinSaverWindow::~WinSaverWindow() {
  covers_.reset();
  panel_.reset();
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  if (IsWindow(window_)) DestroyWindow(window_);
}

void WinSaverWindow::Show() {
  ShowWindow(window_, SW_SHOW);
  if (endsOnInput_) {
    SetForegroundWindow(window_);
    // The saver is at the desktop's origin, so desktop positions are the window's own.
    if (!covers_)
      covers_.emplace([this] { EndInput(); }, [this](int x, int y) {
        if (OnMouseMove) OnMouseMove(x, y);
      });
  }
  UpdateWindow(window_);
}

void WinSaverWindow::Hide() {
  covers_.reset();
  ShowWindow(window_, SW_HIDE);
}

// Only the presented rectangles travel to the screen, straight from the frame.
void WinSaverWindow::Present(const gfx::TBitmap& frame, std::span<const TRect> rects) {
  HDC dc = GetDC(window_);
  for (const TRect& rect : rects)
    DrawBitmap(dc, frame, RECT{rect.Left, rect.Top, std::min(rect.Right, width_), std::min(rect.Bottom, height_)});
  ReleaseDC(window_, dc);
}

// The window keeps no copy of what it shows: the area to paint is validated, then asked of the
// owner, which presents it again.
void WinSaverWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  const RECT area = paint.rcPaint;
  if (!OnExpose) FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window_, &paint);
  if (OnExpose && !IsRectEmpty(&area)) OnExpose(TRect{int(area.left), int(area.top), int(area.right), int(area.bottom)});
}

void WinSaverWindow::EndInput() {
  if (endsOnInput_ && OnEndInput) OnEndInput();
}

void WinSaverWindow::FollowHost() {
  HWND host = GetParent(window_);
  RECT client{};
  if (!host || !GetClientRect(host, &client)) return;
  if (client.right == width_ && client.bottom == height_) return;
  width_ = client.right;
  height_ = client.bottom;
  MoveWindow(window_, 0, 0, width_, height_, TRUE);
  if (OnResize) OnResize(width_, height_);
}

LRESULT CALLBACK WinSaverWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (WinSaverWindow* self = Self<WinSaverWindow>(window)) return self->Handle(message, w, l);
  return DefWindowProcW(window, message, w, l);
}

LRESULT WinSaverWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  if (IsEndingInput(message)) {
    EndInput();
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted from the frame
    case WM_SETCURSOR:
      if (!cursorHidden_ || LOWORD(l) != HTCLIENT) break;
      SetCursor(nullptr);
      return TRUE;
    case WM_MOUSEMOVE:
      if (endsOnInput_ && OnMouseMove)
        OnMouseMove(short(LOWORD(l)), short(HIWORD(l)));
      return 0;
    case WM_ACTIVATEAPP:
      if (!w) EndInput();
      break;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
      if (OnEndInput) OnEndInput();
      return TRUE;
    case WM_SYSCOMMAND:
      // The system asks to start a saver while this one runs.
      if ((w & 0xFFF0) == SC_SCREENSAVE || (w & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_TIMER:
      if (w == kHostWatchTimer) FollowHost();
      return 0;
    case WM_DESTROY:
      // A preview's host takes its children with it.
      if (!endsOnInput_ && OnHostGone) OnHostGone();
      return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace platform::win32
