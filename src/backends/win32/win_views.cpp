/*
 * Gives the controls of a dialog model their native windows and keeps the two in step.
 * BuildChildViews walks the control tree, and CreateView picks the view class that wraps each
 * control's window. Windows sends a control's notifications to its parent, so PaneProc looks up
 * the view stored on the sending window and hands the event to it; the view then changes the model
 * inside RunHandler. In the other direction, Refresh copies the model's state into the window and
 * Place sets its bounds. DialogContext supplies the fonts and the scale that both depend on.
 */
#include "backends/win32/win_views.h"

#include <commctrl.h>

#include <algorithm>

#include "backends/win32/win_monitor.h"
#include "backends/win32/win_window.h"
#include "base/exceptions.h"
#include "platform/application.h"

namespace platform::win32 {

using namespace components;
namespace {

constexpr wchar_t kPaneClass[] = L"SaverEnginePane";
// The window property that holds a window's WinView pointer; WinView::Of reads it back, which is
// how a bare window handle leads to its view.
constexpr wchar_t kViewProperty[] = L"SaverEngineView";

// The window starts hidden and with no size: Place gives it its bounds and Refresh shows it if the
// model says it is visible.
HWND CreateControl(const wchar_t* windowClass, DWORD style, HWND parent, DialogContext& context,
                   DWORD exStyle = 0) {
  HWND window = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(INT_PTR(context.NextId())),
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw base::Exception("Cannot create the dialog's controls");
  return window;
}

std::wstring TextOf(const TControl& control) { return Widen(control.Caption()); }

class PaneView : public WinView {
public:
  // WS_EX_CONTROLPARENT lets the dialog's Tab key handling step into the pane's children, and
  // WS_CLIPSIBLINGS keeps the pane from painting over overlapping siblings.
  PaneView(TControl& control, HWND parent, DialogContext& context)
      : WinView(control, CreatePane(parent, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT), context) {}

  // Panels draw their bevels, group boxes their frame and caption.
  bool Paint(HDC dc) override {
    RECT area;
    GetClientRect(window_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (control_.Kind() == TControlKind::GroupBox) return PaintGroup(dc, area);
    const auto* panel = dynamic_cast<const TPanel*>(&control_);
    if (!panel) return true;
    // BF_ADJUST shrinks the area by the edge just drawn, so the inner bevel lands inside the outer
    // one instead of on top of it.
    if (panel->BevelOuter != TBevel::bvNone)
      DrawEdge(dc, &area, panel->BevelOuter == TBevel::bvRaised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER,
               BF_RECT | BF_ADJUST);
    if (panel->BevelInner != TBevel::bvNone)
      DrawEdge(dc, &area, panel->BevelInner == TBevel::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENINNER,
               BF_RECT);
    return true;
  }

protected:
  void Refresh() override {
    WinView::Refresh();
    // The pane draws its own bevels and caption, so a changed model shows only after a repaint.
    InvalidateRect(window_, nullptr, TRUE);
  }

private:
  bool PaintGroup(HDC dc, RECT area) {
    HGDIOBJ old = SelectObject(dc, context_.FontFor(control_));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    RECT frame = area;
    // The frame starts half a line down so that its top edge runs through the middle of the
    // caption: with a text height of 16 it starts at 8.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring text = TextOf(control_);
    if (!text.empty()) {
      RECT label{context_.Scale().Across(8), 0, area.right - context_.Scale().Across(8), metrics.tmHeight};
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(control_.Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      // The opaque text background wipes out the piece of frame line behind the caption.
      SetBkMode(dc, OPAQUE);
      DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_SINGLELINE);
    }
    SelectObject(dc, old);
    return true;
  }
};

class LabelView : public WinView {
public:
  LabelView(TLabel& label, HWND parent, DialogContext& context)
      : WinView(label, CreateControl(L"STATIC", StyleOf(label), parent, context), context) {}

private:
  // WordWrap matters only for left-aligned text, because the SS_CENTER and SS_RIGHT styles wrap
  // long lines by themselves.
  static DWORD StyleOf(const TLabel& label) {
    switch (label.Alignment) {
      case TAlignment::taCenter:
        return SS_CENTER;
      case TAlignment::taRightJustify:
        return SS_RIGHT;
      case TAlignment::taLeftJustify:
        break;
    }
    return label.WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
  }
};

class CheckBoxView : public WinView {
public:
  CheckBoxView(TCheckBox& box, HWND parent, DialogContext& context)
      : WinView(box, CreateControl(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | (box.BoxRight ? BS_LEFTTEXT : 0), parent, context), context),
        box_(box) {}

  // BS_AUTOCHECKBOX has already flipped the mark when BN_CLICKED arrives, so the handler reads the
  // new state from the window and passes it on rather than toggling the model.
  void Command(WORD code) override {
    if (code == BN_CLICKED)
      RunHandler([this] { box_.SetChecked(SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED); });
  }

protected:
  void Refresh() override {
    WinView::Refresh();
    SendMessageW(window_, BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // The box, the gap to the text, and the focus frame around the text.
  TTextFrame TextFrame() const override { return {context_.ForDpi(13 + 4) + 2, 2}; }

private:
  TCheckBox& box_;
};

class ButtonView : public WinView {
public:
  ButtonView(TButton& button, HWND parent, DialogContext& context)
      : WinView(button, CreateControl(L"BUTTON", WS_TABSTOP | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), parent, context), context),
        button_(button) {}

  void Command(WORD code) override {
    if (code == BN_CLICKED) RunHandler([this] { button_.Click(); });
  }

protected:
  // The raised edges and the focus frame inside them.
  TTextFrame TextFrame() const override { return {context_.ForDpi(8), context_.ForDpi(8)}; }

private:
  TButton& button_;
};

class TrackBarView : public WinView {
public:
  TrackBarView(TTrackBar& bar, HWND parent, DialogContext& context)
      : WinView(bar, CreateControl(TRACKBAR_CLASSW, StyleOf(bar), parent, context), context), bar_(bar) {}

  // The position is read back from the bar instead of from the scroll message, so arrow keys, page
  // steps and dragging all take the same path.
  void Scrolled() override {
    RunHandler([this] { bar_.SetPosition(int(SendMessageW(window_, TBM_GETPOS, 0, 0))); });
  }

protected:
  // The range has to be set before the position, because the bar limits a position to the range it
  // has at that moment. The tick frequency is kept at 1 or more, and only the last message asks
  // for a redraw.
  void Refresh() override {
    WinView::Refresh();
    SendMessageW(window_, TBM_SETRANGEMIN, FALSE, bar_.Min());
    SendMessageW(window_, TBM_SETRANGEMAX, FALSE, bar_.Max());
    SendMessageW(window_, TBM_SETTICFREQ, WPARAM(std::max(bar_.Frequency, 1)), 0);
    SendMessageW(window_, TBM_SETPOS, TRUE, bar_.Position());
  }

private:
  static DWORD StyleOf(const TTrackBar& bar) {
    const bool vertical = bar.Orientation == TTrackBarOrientation::trVertical;
    // TBS_AUTOTICKS is what makes the TBM_SETTICFREQ message in Refresh take effect.
    return WS_TABSTOP | TBS_AUTOTICKS | (vertical ? TBS_VERT | TBS_RIGHT : TBS_HORZ | TBS_BOTTOM);
  }
  TTrackBar& bar_;
};

class ComboBoxView : public WinView {
public:
  ComboBoxView(TComboBox& box, HWND parent, DialogContext& context)
      : WinView(box, CreateControl(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, parent, context), context),
        box_(box) {}

  // CBN_SELCHANGE comes from the user's choices and not from CB_SETCURSEL, so Refresh can set the
  // selection without calling back into the model.
  void Command(WORD code) override {
    if (code == CBN_SELCHANGE)
      RunHandler([this] { box_.SetItemIndex(int(SendMessageW(window_, CB_GETCURSEL, 0, 0))); });
  }

  // The window's height is the selection field's and the open list's together; the system
  // makes the field as tall as its font needs.
  void Place() override {
    // The base class sets position and width first; afterwards only the height is replaced, which
    // is why the later call carries SWP_NOMOVE.
    WinView::Place();
    RECT field;
    GetWindowRect(window_, &field);
    // An empty list still gets the room of one item. With 5 items, a line height of 16 and a
    // scaled gap of 4, the height becomes (5 + 2) * 20 = 140.
    const int items = int(std::max<std::size_t>(box_.Items.size(), 1));
    SetWindowPos(window_, nullptr, 0, 0, field.right - field.left,
                 (items + 2) * (context_.LineHeight() + context_.ForDpi(4)), SWP_NOMOVE | SWP_NOZORDER);
  }

protected:
  void Refresh() override {
    // The caption is the chosen item's text, which a combo box shows by itself.
    ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
    EnableWindow(window_, control_.Enabled());
    SendMessageW(window_, WM_SETFONT, WPARAM(context_.FontFor(control_)), FALSE);
    // Refilling only when the items differ spares an open list from being emptied at every
    // refresh. CB_RESETCONTENT also drops the selection, so CB_SETCURSEL must follow the refill;
    // an index of -1 leaves nothing selected.
    if (items_ != box_.Items) {
      items_ = box_.Items;
      SendMessageW(window_, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : items_)
        SendMessageW(window_, CB_ADDSTRING, 0, LPARAM(Widen(item).c_str()));
    }
    SendMessageW(window_, CB_SETCURSEL, WPARAM(box_.ItemIndex()), 0);
  }

private:
  TComboBox& box_;
  // The items last put into the window, kept to notice when the model's list has changed.
  std::vector<std::string> items_;
};

class EditView : public WinView {
public:
  EditView(TEdit& edit, HWND parent, DialogContext& context)
      : WinView(edit, CreateControl(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, parent, context, WS_EX_CLIENTEDGE), context) {}

  // EN_CHANGE also arrives when Refresh itself sets the text. Comparing with the model's caption
  // ends that echo here, so only a real edit reaches SetCaption.
  void Command(WORD code) override {
    if (code != EN_CHANGE) return;
    wchar_t text[256];
    const int n = GetWindowTextW(window_, text, int(std::size(text)));
    std::string caption = Narrow(std::wstring_view(text, std::size_t(std::max(n, 0))));
    if (caption != control_.Caption()) RunHandler([&] { control_.SetCaption(caption); });
  }

protected:
  // The sunken border and the margins inside it.
  TTextFrame TextFrame() const override { return {context_.ForDpi(8), context_.ForDpi(8)}; }
};

// The arrows step the position themselves, so that a wrapping up-down wraps as the model says.
class UpDownView : public WinView {
public:
  UpDownView(TUpDown& upDown, HWND parent, DialogContext& context)
      : WinView(upDown, CreateControl(UPDOWN_CLASSW, 0, parent, context), context), upDown_(upDown) {}

  // UDN_DELTAPOS arrives before the control moves and carries the proposed signed change. The
  // model takes the step, and the nonzero result refuses the control's own move, so the position
  // shown is the one Refresh sets.
  LRESULT Notified(const NMHDR& header) override {
    if (header.code != UDN_DELTAPOS) return 0;
    const int delta = reinterpret_cast<const NMUPDOWN&>(header).iDelta;
    RunHandler([&] { upDown_.Step(delta); });
    return 1;  // the control keeps the position it was given
  }

  // The arrows are placed from the actual bounds of their edit window, not from their own.
  // BuildChildViews places each view as soon as it is made, so the associated edit must come
  // earlier among the children to be found; otherwise the ordinary placement is used.
  void Place() override {
    HWND edit = FindControlWindow(GetParent(window_), upDown_.Associate);
    if (!edit) return WinView::Place();
    RECT r;
    GetWindowRect(edit, &r);
    // GetWindowRect answers in screen coordinates, while MoveWindow wants the parent's; the
    // rectangle is converted as two points.
    MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
    const TControlBounds b = UpDownBounds({r.left, r.top, r.right - r.left, r.bottom - r.top}, context_.ForDpi(16));
    MoveWindow(window_, b.Left, b.Top, b.Width, b.Height, FALSE);
  }

protected:
  void Refresh() override {
    WinView::Refresh();
    // The range comes first, since the control limits a new position to the range it already has.
    SendMessageW(window_, UDM_SETRANGE32, WPARAM(upDown_.Min), LPARAM(upDown_.Max));
    SendMessageW(window_, UDM_SETPOS32, 0, LPARAM(upDown_.Position()));
  }

private:
  TUpDown& upDown_;
};

class PictureView : public WinView {
public:
  PictureView(TPictureControl& picture, HWND parent, DialogContext& context)
      : WinView(picture, CreatePane(parent, 0, 0), context), picture_(picture) {}

  // An empty picture leaves just the background. Without Stretch the bitmap goes to DrawBitmap;
  // with it the picture fills the whole client area, whatever its proportions.
  bool Paint(HDC dc) override {
    RECT area;
    GetClientRect(window_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const gfx::TBitmap& shown = picture_.ShownPicture();
    if (shown.Empty()) return true;
    if (!picture_.Stretch()) {
      DrawBitmap(dc, shown, area);
      return true;
    }
    BITMAPINFO info{};
    // The negative height tells GDI that the first row in memory is the top one; a positive height
    // would show the picture upside down. Rows of 32-bit pixels need no padding.
    info.bmiHeader = {sizeof info.bmiHeader, shown.Width(), -shown.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, 0, 0, area.right, area.bottom, 0, 0, shown.Width(), shown.Height(),
                  shown.Bits(), &info, DIB_RGB_COLORS, SRCCOPY);
    return true;
  }

protected:
  void Refresh() override {
    WinView::Refresh();
    // No erase is asked for, because Paint fills the whole area itself and a separate erase would
    // only flicker.
    InvalidateRect(window_, nullptr, FALSE);
  }

private:
  TPictureControl& picture_;
};

class MonitorView : public WinView {
public:
  MonitorView(TMonitorControl& monitor, HWND parent, DialogContext& context)
      : WinView(monitor, CreatePane(parent, 0, 0), context), monitor_(monitor) {}

  bool Paint(HDC dc) override {
    RECT area;
    GetClientRect(window_, &area);
    PaintMonitor(dc, area, monitor_);
    return true;
  }

  // ClickAt gets the same client size that Paint hands to PaintMonitor, so a click can be matched
  // against the picture at the size it was drawn.
  void Clicked(int x, int y) override {
    RECT area;
    GetClientRect(window_, &area);
    RunHandler([&] { monitor_.ClickAt(area.right, area.bottom, x, y); });
  }

protected:
  void Refresh() override {
    WinView::Refresh();
    InvalidateRect(window_, nullptr, FALSE);
  }

private:
  TMonitorControl& monitor_;
};

// The tabs are the pages' captions; only the active page shows, inside the tabs' frame.
class PageControlView : public WinView {
public:
  PageControlView(TPageControl& pages, HWND parent, DialogContext& context)
      : WinView(pages, CreateControl(WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN, parent, context, WS_EX_CONTROLPARENT), context),
        pages_(pages) {}

  // Refresh inserts one tab per child in the order of Children(), so the selected tab's index is
  // also the page's index. The range check covers -1, the answer when no tab is selected.
  LRESULT Notified(const NMHDR& header) override {
    if (header.code != TCN_SELCHANGE) return 0;
    const int index = int(SendMessageW(window_, TCM_GETCURSEL, 0, 0));
    if (index >= 0 && std::size_t(index) < pages_.Children().size())
      RunHandler([&] { pages_.SetActivePage(dynamic_cast<TTabSheet*>(pages_.Children()[std::size_t(index)])); });
    return 0;
  }

protected:
  // The tabs are rebuilt from scratch, which keeps their indexes equal to the children's. This
  // also runs before the pages have windows; FindControlWindow then returns null and the page is
  // skipped.
  void Refresh() override {
    WinView::Refresh();
    TabCtrl_DeleteAllItems(window_);
    int active = -1;
    for (std::size_t i = 0; i < pages_.Children().size(); ++i) {
      TControl* page = pages_.Children()[i];
      // The text needs a named, writable string: pszText is not const and must stay valid until
      // the message returns.
      std::wstring text = TextOf(*page);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageW(window_, TCM_INSERTITEMW, i, LPARAM(&item));
      if (page == pages_.ActivePage()) active = int(i);
    }
    SendMessageW(window_, TCM_SETCURSEL, WPARAM(active), 0);
    // With no active page the sheets keep their present visibility; otherwise the active one is
    // shown and the others are hidden.
    for (TControl* page : pages_.Children())
      if (HWND sheet = pages_.ActivePage() ? FindControlWindow(window_, page) : nullptr)
        ShowWindow(sheet, page == pages_.ActivePage() ? SW_SHOWNA : SW_HIDE);
  }

private:
  TPageControl& pages_;
};

// A page is shown by its page control, never by itself, and fills the area inside the tabs.
class TabSheetView : public PaneView {
public:
  using PaneView::PaneView;

  // The display area depends on the tab row's height, so the tabs must already be inserted when
  // this runs. TabCtrl_AdjustRect with FALSE turns the control's client rectangle into the area
  // left for a page.
  void Place() override {
    HWND tabs = GetParent(window_);
    RECT display;
    GetClientRect(tabs, &display);
    TabCtrl_AdjustRect(tabs, FALSE, &display);
    MoveWindow(window_, display.left, display.top, display.right - display.left,
               display.bottom - display.top, FALSE);
  }

protected:
  // The base Refresh is left out on purpose: it would show or hide the page by its own Visible and
  // undo the page control's choice.
  void Refresh() override { InvalidateRect(window_, nullptr, TRUE); }
};

// The static casts rely on Kind() naming the control's real class. BuildChildViews uses the result
// straight away, so a new kind needs a case here.
std::unique_ptr<WinView> CreateView(TControl& control, HWND parent, DialogContext& context) {
  switch (control.Kind()) {
    case TControlKind::PageControl:
      return std::make_unique<PageControlView>(static_cast<TPageControl&>(control), parent, context);
    case TControlKind::TabSheet:
      return std::make_unique<TabSheetView>(control, parent, context);
    case TControlKind::Form:
    case TControlKind::Panel:
    case TControlKind::GroupBox:
      return std::make_unique<PaneView>(control, parent, context);
    case TControlKind::Label:
      return std::make_unique<LabelView>(static_cast<TLabel&>(control), parent, context);
    case TControlKind::CheckBox:
      return std::make_unique<CheckBoxView>(static_cast<TCheckBox&>(control), parent, context);
    case TControlKind::TrackBar:
      return std::make_unique<TrackBarView>(static_cast<TTrackBar&>(control), parent, context);
    case TControlKind::Button:
      return std::make_unique<ButtonView>(static_cast<TButton&>(control), parent, context);
    case TControlKind::ComboBox:
      return std::make_unique<ComboBoxView>(static_cast<TComboBox&>(control), parent, context);
    case TControlKind::Edit:
      return std::make_unique<EditView>(static_cast<TEdit&>(control), parent, context);
    case TControlKind::UpDown:
      return std::make_unique<UpDownView>(static_cast<TUpDown&>(control), parent, context);
    case TControlKind::Image:
      return std::make_unique<PictureView>(static_cast<TPictureControl&>(control), parent, context);
    case TControlKind::Monitor:
      return std::make_unique<MonitorView>(static_cast<TMonitorControl&>(control), parent, context);
  }
  return nullptr;
}

}  // namespace

DialogFont SystemDialogFont() {
  DialogFont font{};
  NONCLIENTMETRICSW metrics{};
  // The system reads cbSize to learn which layout of the structure it is given, so it must be set
  // before the call.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font.Font = metrics.lfMessageFont;
  HDC screen = GetDC(nullptr);
  font.Dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return font;
}

// Creates the four combinations of bold and underline up front, indexed as
// fonts_[bold][underline], then measures the plain one to derive the dialog's scale. A font that
// is not bold keeps the weight the system font came with.
DialogContext::DialogContext(const DialogFont& font) : dpi_(font.Dpi) {
  for (int bold = 0; bold < 2; ++bold)
    for (int underline = 0; underline < 2; ++underline) {
      LOGFONTW styled = font.Font;
      if (bold) styled.lfWeight = FW_BOLD;
      styled.lfUnderline = BYTE(underline);
      fonts_[bold][underline] = CreateFontIndirectW(&styled);
      if (!fonts_[bold][underline]) throw base::Exception("Cannot create the dialog's font");
    }
  // The average letter as the system's dialogs measure it: the alphabet's width over its letters.
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The array's size includes the closing null, so 53 elements give 52 letters.
  constexpr int kCount = int(std::size(kLetters)) - 1;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, fonts_[0][0]);
  SIZE letters{};
  GetTextExtentPoint32W(screen, kLetters, kCount, &letters);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  // The measuring font must leave the screen's device context before that is released, since the
  // context object still owns the font and deletes it later.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // The average is kept as a fraction: 338 pixels over 52 letters give 6.5, which integer division
  // would cut to 6. If measuring fails, the line height and scale stay as they were.
  if (letters.cx > 0 && metrics.tmHeight > 0) {
    lineHeight_ = metrics.tmHeight;
    scale_ = TDialogScale::ForFont(double(letters.cx) / kCount, lineHeight_);
  }
}

DialogContext::~DialogContext() {
  for (auto& row : fonts_)
    for (HFONT font : row) DeleteObject(font);
}

namespace {

// Carries the wanted control into the EnumChildWindows callback and the matching window back out.
struct ControlSearch {
  const TControl* control;
  HWND found = nullptr;
};

// Returning false ends the enumeration, so the search stops at the first match. Windows without a
// view, such as parts a system control makes for itself, are passed over.
BOOL CALLBACK MatchControlWindow(HWND window, LPARAM l) {
  auto& search = *reinterpret_cast<ControlSearch*>(l);
  if (WinView* view = WinView::Of(window); view && &view->Control() == search.control) search.found = window;
  return !search.found;
}

}  // namespace

// EnumChildWindows also visits the children of children, so a control is found at any depth below
// the ancestor. The result is null for a null control or one that has no view yet.
HWND FindControlWindow(HWND ancestor, const TControl* control) {
  ControlSearch search{control};
  if (control) EnumChildWindows(ancestor, MatchControlWindow, LPARAM(&search));
  return search.found;
}

// Links both ways: the window property leads from a handle to the view, and SetView leads from the
// model to it. The destructor undoes both links but does not destroy the window.
WinView::WinView(TControl& control, HWND window, DialogContext& context)
    : control_(control), window_(window), context_(context) {
  SetPropW(window_, kViewProperty, this);
  control_.SetView(this);
}

WinView::~WinView() {
  control_.SetView(nullptr);
  RemovePropW(window_, kViewProperty);
}

WinView* WinView::Of(HWND window) { return static_cast<WinView*>(GetPropW(window, kViewProperty)); }

// The text is written only if it differs from what the window shows. Setting it again would
// flicker and would throw an edit's caret back to the start while the user types. A new text may
// need other bounds, so Place follows; the font is set first.
void WinView::Refresh() {
  const std::wstring text = TextOf(control_);
  SendMessageW(window_, WM_SETFONT, WPARAM(context_.FontFor(control_)), FALSE);
  wchar_t shown[512];
  const int n = GetWindowTextW(window_, shown, int(std::size(shown)));
  if (text != std::wstring_view(shown, std::size_t(std::max(n, 0)))) {
    SetWindowTextW(window_, text.c_str());
    Place();
  }
  ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
  EnableWindow(window_, control_.Enabled());
}

// A wrapWidth of 0 or less measures the text as a single line; a positive one breaks it into lines
// at that width. The font must be selected first, or the device context's default font would be
// measured. Empty text still gets the height of one line.
TTextSize WinView::MeasureText(int wrapWidth) const {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, context_.FontFor(control_));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::wstring text = TextOf(control_);
  RECT need{0, 0, wrapWidth, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &need,
            DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return {int(need.right), std::max(int(need.bottom), int(metrics.tmHeight))};
}

// The model's bounds are scaled to the dialog font first, and FitText then adjusts them with the
// measured text, the space the control draws around it and the parent's client size. TextFrame is
// virtual, so each kind of control reports its own margins.
void WinView::Place() {
  RECT parent{};
  GetClientRect(GetParent(window_), &parent);
  const TControlBounds b = FitText(control_, context_.Scale().Apply(control_.Bounds()),
                                   [this](int wrapWidth) { return MeasureText(wrapWidth); }, TextFrame(),
                                   parent.right, parent.bottom);
  MoveWindow(window_, b.Left, b.Top, b.Width, b.Height, FALSE);
}

// Adds the views to the list with each parent before its children, because a child window can be
// created only once its parent window exists.
void BuildChildViews(WinView& parent, DialogContext& context,
                     std::vector<std::unique_ptr<WinView>>& views) {
  for (TControl* child : parent.Control().Children()) {
    views.push_back(CreateView(*child, parent.ChildParent(), context));
    // This reference survives the recursion below: the list may move its pointers as it grows, but
    // the view they own stays where it is.
    WinView& view = *views.back();
    // Shown first: a page control has its tabs, and so the area its pages fill.
    view.ControlChanged(*child);
    view.Place();
    BuildChildViews(view, context, views);
    // After the children: a page control shows the page views it finds.
    view.ControlChanged(*child);
  }
}

// A null parent gives a top-level window instead of a child. No view is attached yet, so messages
// sent during creation fall through PaneProc to the default handling.
HWND CreatePane(HWND parent, DWORD style, DWORD exStyle) {
  RegisterWindowClass(kPaneClass, PaneProc, GetSysColorBrush(COLOR_BTNFACE));
  HWND window = CreateWindowExW(exStyle, kPaneClass, L"", (parent ? WS_CHILD : 0) | style, 0, 0, 0,
                                0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) throw base::Exception("Cannot create the dialog's window");
  return window;
}

// Command, notify and scroll messages reach the parent of the control concerned, so the view is
// looked up from the handle in the message, while clicks and painting belong to the pane itself. A
// sender without a view, such as a plain scroll bar whose handle is null, is left to
// DefWindowProcW.
LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      if (WinView* view = WinView::Of(reinterpret_cast<HWND>(l))) {
        view->Command(HIWORD(w));
        return 0;
      }
      break;
    case WM_NOTIFY:
      if (WinView* view = WinView::Of(reinterpret_cast<const NMHDR*>(l)->hwndFrom))
        return view->Notified(*reinterpret_cast<const NMHDR*>(l));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (WinView* view = WinView::Of(reinterpret_cast<HWND>(l))) {
        view->Scrolled();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign of the coordinates: 0xFFFF becomes -1 and not 65535.
      if (WinView* view = WinView::Of(window)) view->Clicked(short(LOWORD(l)), short(HIWORD(l)));
      return 0;
    case WM_PAINT:
      if (WinView* view = WinView::Of(window)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // EndPaint must follow BeginPaint whatever Paint answers; a false result only passes the
        // message on to the default handling as well.
        const bool painted = view->Paint(dc);
        EndPaint(window, &paint);
        if (painted) return 0;
      }
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace platform::win32
