/*
 * Builds a native window for a form and runs it modally on a WinLoop. The constructor sizes the
 * window and makes the views but leaves it hidden; Run shows it and handles messages until the
 * form has a modal result or the loop quits. FormProc finds the dialog through a window property
 * and passes Return, Escape and the close button to the form.
 */
#include "backends/win32/win_dialog.h"

#include <commctrl.h>

#include "base/exceptions.h"
#include "platform/application.h"

namespace platform::win32 {

using namespace components;
namespace {

constexpr wchar_t kFormClass[] = L"SaverEngineDialog";
constexpr wchar_t kDialogProperty[] = L"SaverEngineDialog";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The form itself: its caption; the dialog window is made by WinDialog.
class FormView : public WinView {
public:
  using WinView::WinView;

protected:
  void Refresh() override {
    SetWindowTextW(window_, Widen(control_.Caption()).c_str());
  }
};

}  // namespace

WinDialog::WinDialog(TForm& form, WinLoop& loop, HWND owner, const DialogFont& font)
    : form_(form), loop_(loop), owner_(owner), context_(font) {
  INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&common);
  RegisterWindowClass(kFormClass, FormProc, GetSysColorBrush(COLOR_BTNFACE));

  const TControlBounds client = context_.Scale().Apply(form.Bounds());
  RECT frame{0, 0, client.Width, client.Height};
  // The form's bounds are the client area, and this call grows the rectangle outwards by caption
  // and borders, so left and top turn negative. With borders of 3, a client width of 300 becomes
  // -3 to 303, a window width of 306.
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Centred on the primary screen, as the system centres its own dialogs.
  window_ = CreateWindowExW(kExStyle, kFormClass, L"", kStyle,
                            (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw base::Exception("Cannot create the dialog window");
  // Until the property is set, FormProc finds no dialog and gives every message to PaneProc.
  SetPropW(window_, kDialogProperty, this);
  // The form's own view must be the first: the child views are built from views_.front(). The view
  // is held by pointer, so it stays in place when the vector grows.
  views_.push_back(std::make_unique<FormView>(form, window_, context_));
  BuildChildViews(*views_.front(), context_, views_);
  views_.front()->ControlChanged(form);
}

WinDialog::~WinDialog() {
  // Members are destroyed only after this body, so the views are cleared by hand while their
  // window still exists.
  views_.clear();
  RemovePropW(window_, kDialogProperty);
  DestroyWindow(window_);
}

TModalResult WinDialog::Run() {
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  // The focus starts on the first control that takes it.
  if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE)) SetFocus(first);
  // The condition is tested before the first message too: a form that already has a result ends
  // the run at once.
  const bool ended = loop_.RunUntil([this] { return form_.ModalResult() != TModalResult::mrNone; });
  // The owner is enabled before the dialog hides; a disabled owner could not be activated, and the
  // system would bring another window to the front.
  if (owner_) EnableWindow(owner_, TRUE);
  ShowWindow(window_, SW_HIDE);
  if (!ended) loop_.Quit();  // the message loop was told to end: the caller's run ends too
  return ended ? form_.ModalResult() : TModalResult::mrCancel;
}

LRESULT CALLBACK WinDialog::FormProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* dialog = static_cast<WinDialog*>(GetPropW(window, kDialogProperty));
  if (dialog) switch (message) {
      case DM_GETDEFID:
        // IsDialogMessageW asks for the default button; this answer makes Return arrive as IDOK.
        return MAKELRESULT(IDOK, DC_HASDEFID);
      // Return and Escape arrive as IDOK and IDCANCEL.
      case WM_COMMAND:
        // A command with a window handle in l comes from a control and goes on to PaneProc, even
        // if its id is IDOK.
        if (!l && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
          const TDialogKey key = LOWORD(w) == IDOK ? TDialogKey::Return : TDialogKey::Escape;
          RunHandler([dialog, key] { dialog->form_.KeyPressed(key); });
          return 0;
        }
        break;
      case WM_CLOSE:
        RunHandler([dialog] { dialog->form_.Close(); });
        // Without the default handling the window survives its close button; the destructor
        // destroys it.
        return 0;
    }
  return PaneProc(window, message, w, l);
}

}  // namespace platform::win32
