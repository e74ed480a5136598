#pragma once
// A form shown as a modal dialog: a captioned window of the form's client size (scaled with the
// screen's resolution), the views of its controls, Return pressing the default button and
// Escape the cancel button, and the run ending once the form has a modal result.
#include <memory>
#include <vector>

#include "backends/win32/win_loop.h"
#include "backends/win32/win_views.h"

namespace platform::win32 {

class WinDialog {
public:
  // The owner (none: the desktop) stays disabled while the dialog runs.
  WinDialog(components::TForm& form, WinLoop& loop, HWND owner);
  ~WinDialog();
  WinDialog(const WinDialog&) = delete;
  WinDialog& operator=(const WinDialog&) = delete;

  components::TModalResult Run();

private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l);
  // The button of the dialog's IDOK (default) or IDCANCEL (cancel) command, if visible and
  // enabled.
  components::TButton* ButtonFor(int command) const;
  void Command(int command);

  components::TForm& form_;
  WinLoop& loop_;
  HWND owner_;
  DialogContext context_;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<WinView>> views_;
};

}  // namespace platform::win32
