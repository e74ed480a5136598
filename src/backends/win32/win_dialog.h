#pragma once
// A form shown as a modal dialog: a captioned window of the form's client size (scaled for the
// dialog font), the views of its controls, Return and Escape doing what the form says, and the
// run ending once the form has a modal result.
#include <memory>
#include <vector>

#include "backends/win32/win_loop.h"
#include "backends/win32/win_views.h"

namespace platform::win32 {

class WinDialog {
public:
  // The owner (none: the desktop) stays disabled while the dialog runs. The window is made, not
  // shown, in the dialog font.
  WinDialog(components::TForm& form, WinLoop& loop, HWND owner, const DialogFont& font = SystemDialogFont());
  ~WinDialog();
  WinDialog(const WinDialog&) = delete;
  WinDialog& operator=(const WinDialog&) = delete;

  components::TModalResult Run();
  HWND Handle() const { return window_; }
  // The window of a control of the form, or null.
  HWND WindowOf(const components::TControl& control) const { return FindControlWindow(window_, &control); }

private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l);

  components::TForm& form_;
  WinLoop& loop_;
  HWND owner_;
  DialogContext context_;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<WinView>> views_;
};

}  // namespace platform::win32
