#pragma once
// The application object of the Windows program: the thread's message loop, GDI windows,
// message boxes, the dialog.
#include "backends/win32/win_loop.h"
#include "components/modal.h"
#include "platform/application.h"

namespace platform::win32 {

inline constexpr const char* kPasswordChangeNotice =
    "This screen saver keeps no password of its own. To ask for your password when the screen "
    "saver ends, turn on \"On resume, display logon screen\" in the system's screen saver "
    "settings: Windows then locks the session.";

class WinApplication : public Application, public components::ModalRunner {
public:
  WinApplication();
  ~WinApplication() override;

  MainLoop& Loop() override { return loop_; }
  // A message box with the error icon, captioned with the title, over every other window.
  void ShowException(const std::exception& e) override;
  // A message box with the information icon: the system's own setting locks the session.
  void ShowPasswordChangeNotice() override;
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;
  int DisplayColors() const override;
  components::TModalResult RunModal(components::TForm& form) override;

  // The window that owns the dialog (/c:<hwnd>); none by default.
  void SetDialogOwner(HWND owner) { dialogOwner_ = owner; }

private:
  // A message box captioned with the title, over every other window.
  void ShowMessage(const std::string& text, UINT icon);

  WinLoop loop_;
  HWND dialogOwner_ = nullptr;
};

}  // namespace platform::win32
