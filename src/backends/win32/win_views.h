#pragma once
// The Win32 mirror of the dialog controls: one native window a control, built from the control
// tree, told after every change of its control, and passing the user's edits back to it.
#include <memory>
#include <vector>

#include "backends/win32/win32.h"
#include "components/controls.h"
#include "components/dialog_layout.h"

namespace platform::win32 {

// The font a dialog is shown in, and the screen's resolution it is shown at.
struct DialogFont {
  LOGFONTW Font;
  int Dpi;
};
// The system's: the desktop's message font at the screen's resolution.
DialogFont SystemDialogFont();

// What every view of one dialog shares: the dialog font in the styles the controls ask for, and
// the design's scale for that font.
class DialogContext {
public:
  explicit DialogContext(const DialogFont& font = SystemDialogFont());
  ~DialogContext();
  DialogContext(const DialogContext&) = delete;
  DialogContext& operator=(const DialogContext&) = delete;

  const components::TDialogScale& Scale() const { return scale_; }
  // Pixels of what follows only the resolution (frames, boxes, arrows), given at 96 dpi.
  int ForDpi(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  HFONT FontFor(const components::TControl& control) const { return fonts_[control.Bold][control.Underline]; }
  // The dialog font's line height.
  int LineHeight() const { return lineHeight_; }
  // A control identifier for WM_COMMAND, above the dialog's own IDOK and IDCANCEL.
  int NextId() { return nextId_++; }

private:
  int dpi_ = 96;
  HFONT fonts_[2][2] = {};
  int lineHeight_ = components::kDesignLineHeight;
  components::TDialogScale scale_;
  int nextId_ = 100;
};

class WinView : public components::ControlView {
public:
  WinView(components::TControl& control, HWND window, DialogContext& context);
  ~WinView() override;
  WinView(const WinView&) = delete;
  WinView& operator=(const WinView&) = delete;

  void ControlChanged(components::TControl&) override { Refresh(); }
  // A WM_COMMAND notification of the view's window.
  virtual void Command(WORD) {}
  // A WM_HSCROLL or WM_VSCROLL of the view's window.
  virtual void Scrolled() {}
  // A WM_NOTIFY of the view's window; the result goes back to the sender.
  virtual LRESULT Notified(const NMHDR&) { return 0; }
  // Paints a window of the dialog's own (panes, pictures, the monitor); false: not painted.
  virtual bool Paint(HDC) { return false; }
  // A left click at a point of the view's own window.
  virtual void Clicked(int, int) {}
  // The parent's area that children of this control are placed in.
  virtual HWND ChildParent() const { return window_; }

  // Moves the window to the control's bounds in its parent, scaled, and made to hold its text.
  virtual void Place();

  components::TControl& Control() const { return control_; }
  HWND Handle() const { return window_; }
  // The view of a window of the dialog, or null.
  static WinView* Of(HWND window);

protected:
  // Shows what the control holds now: caption (placed anew when it changes), visibility,
  // enabled state, then the kind's own.
  virtual void Refresh();
  // What the kind of control draws around its text.
  virtual components::TTextFrame TextFrame() const { return {}; }
  // The control's text in its font, wrapped at the width (0: on one line).
  components::TTextSize MeasureText(int wrapWidth) const;

  components::TControl& control_;
  HWND window_;
  DialogContext& context_;
};

// The window of the control's view among the window's descendants, or null.
HWND FindControlWindow(HWND ancestor, const components::TControl* control);

// Builds the views of the control's children (and theirs) inside the parent view.
void BuildChildViews(WinView& parent, DialogContext& context,
                     std::vector<std::unique_ptr<WinView>>& views);

// The window procedure of the dialog's own panes (the form, pages, panels, group boxes): it
// passes the notifications of child windows to their views.
LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM w, LPARAM l);
// Creates a pane window; registers the class on first use.
HWND CreatePane(HWND parent, DWORD style, DWORD exStyle);

}  // namespace platform::win32
