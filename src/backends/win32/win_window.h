#pragma once
// The saver window: a topmost popup over the primary screen that ends on input (with every other
// monitor covered black while it shows), or a child of
// another program's window (the control panel's preview) that follows its size. It keeps no copy
// of what it shows: an area to repaint is asked of its owner (OnExpose). The video panel is a
// child window over it, which the video device can draw into.
#include <optional>
#include <span>

#include "backends/win32/win32.h"
#include "backends/win32/win_covers.h"
#include "backends/win32/win_timer_resolution.h"
#include "gfx/bitmap.h"
#include "platform/window.h"

namespace platform::win32 {

// Draws the bitmap's rows at the window's top-left, through a palette on a palette display.
void DrawBitmap(HDC dc, const gfx::TBitmap& bitmap, const RECT& area);

class WinPanel : public Panel {
public:
  explicit WinPanel(HWND parent);
  ~WinPanel() override;
  WinPanel(const WinPanel&) = delete;
  WinPanel& operator=(const WinPanel&) = delete;

  void SetBounds(const TRect& bounds) override;
  TRect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  void Present(const gfx::TBitmap& picture) override;
  bool TakeWaitingPicture() override { return false; }  // a child window paints itself
  void SetCursorHidden(bool) override {}  // the panel shares its window's cursor

  HWND Handle() const { return window_; }

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  HWND window_ = nullptr;
  TRect bounds_;
  bool visible_ = false;
  gfx::TBitmap picture_;
};

class WinSaverWindow : public Window {
public:
  // Over the primary screen when host is empty, else inside the host window.
  explicit WinSaverWindow(std::optional<HWND> host);
  ~WinSaverWindow() override;
  WinSaverWindow(const WinSaverWindow&) = delete;
  WinSaverWindow& operator=(const WinSaverWindow&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Show() override;
  void Hide() override;
  using Window::Present;
  void Present(const gfx::TBitmap& frame, std::span<const TRect> rects) override;
  void SetCursorHidden(bool hidden) override { cursorHidden_ = hidden; }
  Panel& VideoPanel() override { return *panel_; }

  HWND Handle() const { return window_; }

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Paint();
  void EndInput();
  void FollowHost();

  FineTimerResolution timerResolution_;
  HWND window_ = nullptr;
  const bool endsOnInput_;
  int width_ = 0;
  int height_ = 0;
  bool cursorHidden_ = false;
  bool closing_ = false;
  std::optional<WinPanel> panel_;
  std::optional<WinCovers> covers_;
};

}  // namespace platform::win32
