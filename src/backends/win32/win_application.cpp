/*
 * Connects the platform's application interface to Windows: message boxes, saver windows, display
 * colours and the modal dialog. It registers as modal runner while it lives, and each dialog runs
 * on this object's own loop.
 */
#include "backends/win32/win_application.h"

#include "backends/win32/win_dialog.h"
#include "backends/win32/win_window.h"

namespace platform::win32 {

// Physical pixels: the saver covers every pixel of the screen, and the dialog scales itself.
WinApplication::WinApplication() {
  SetProcessDPIAware();
  components::SetModalRunner(this);
}

WinApplication::~WinApplication() { components::SetModalRunner(nullptr); }

void WinApplication::ShowException(const std::exception& e) {
  ShowMessage(std::string(e.what()) + ".", MB_ICONERROR);
}

void WinApplication::ShowPasswordChangeNotice() { ShowMessage(kPasswordChangeNotice, MB_ICONINFORMATION); }

void WinApplication::ShowMessage(const std::string& text, UINT icon) {
  // The active window of this thread becomes the owner; with none, the box has no owner. Topmost
  // keeps it above a full-screen saver.
  MessageBoxW(GetActiveWindow(), Widen(text).c_str(), Widen(Title()).c_str(), MB_OK | icon | MB_TOPMOST);
}

std::unique_ptr<Window> WinApplication::CreateSaverWindow() {
  return std::make_unique<WinSaverWindow>(std::nullopt);
}

std::unique_ptr<Window> WinApplication::CreatePreviewWindow(std::uint64_t hostWindow) {
  return std::make_unique<WinSaverWindow>(reinterpret_cast<HWND>(std::uintptr_t(hostWindow)));
}

int WinApplication::DisplayColors() const {
  const int simulated = Application::DisplayColors();
  // A simulated colour count wins; -1 means none is set, and the screen is asked.
  if (simulated != -1) return simulated;
  HDC screen = GetDC(nullptr);
  const bool palette = GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE;
  // Only palette displays report a size, such as 256; others yield -1.
  const int colors = palette ? GetDeviceCaps(screen, SIZEPALETTE) : -1;
  ReleaseDC(nullptr, screen);
  return colors;
}

components::TModalResult WinApplication::RunModal(components::TForm& form) {
  WinDialog dialog(form, loop_, dialogOwner_);
  return dialog.Run();
}

}  // namespace platform::win32
