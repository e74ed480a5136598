#pragma once
// The black windows over every monitor but the primary one, where the full-screen saver is: the
// desktop stays hidden everywhere while the saver runs, and input over any monitor ends the
// saver. The monitors come from the system, in physical pixels (the process is DPI aware).
#include <functional>
#include <vector>

#include "backends/win32/win32.h"

namespace platform::win32 {

class WinCovers {
public:
  // onEnd: a key, a button or the wheel; onMove: the pointer's position on the desktop, whose
  // origin is the primary monitor's top-left, as the saver's is.
  WinCovers(std::function<void()> onEnd, std::function<void(int x, int y)> onMove);
  ~WinCovers();
  WinCovers(const WinCovers&) = delete;
  WinCovers& operator=(const WinCovers&) = delete;

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  std::function<void()> onEnd_;
  std::function<void(int, int)> onMove_;
  std::vector<HWND> windows_;
};

// A key, a mouse button or the wheel: input that ends a full-screen saver.
bool IsEndingInput(UINT message);

// The monitors other than the primary one, in desktop coordinates.
std::vector<RECT> SecondaryMonitors();

}  // namespace platform::win32
