// The configuration dialog of a three-logo saver as the Win32 views build it: every control's
// window, read back through the system's own messages, shows what its control holds, a user's
// action on a window reaches the control, and with the font and resolution of current systems
// every text fits its control and every control its parent.
#include <gtest/gtest.h>

#include "backends/win32/win32.h"
#include <commctrl.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/win32/win_dialog.h"
#include "backends/win32/win_loop.h"
#include "components/modal.h"
#include "config/f_config.h"
#include "helpers/headless_app.h"
#include "helpers/jpeg_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "package/keys.h"
#include "platform/files.h"

namespace {

using components::TControl;
using components::TControlKind;
using platform::win32::DialogFont;
using platform::win32::Narrow;
using platform::win32::WinDialog;

// The three logos move in three ways: bouncing (speed and both steps), along a path (speed
// only) and sliding (speed and one step).
std::string ThreeLogoSaver(const std::string& path) {
  testhelpers::SaverPackage saver;
  saver.Background(0, testhelpers::SolidBitmap(10, 8, 0x0000FF));
  const int motions[] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    saver.Logo(i, 8, 6, testhelpers::SolidBitmap(8, 6, 0x00FF00), false);
    saver.Set(package::Key("EffectLogo", i), std::to_string(motions[i]))
        .Set(package::Key("Option8Logo", i), std::to_string(100 * (i + 1)))
        .Set(package::Key("Option3Logo", i), std::to_string(2 * i + 2))
        .Set(package::Key("Option4Logo", i), std::to_string(2 * i + 3));
  }
  saver.Item("ConfigPointer", "ConfigSize", testhelpers::EncodeJpeg(testhelpers::SolidBitmap(31, 7, 0xFF0000)));
  saver.Set("TextUnderBitmap", "Three logos over one background").Set("Text1", "Made for the tests");
  return saver.WriteTo(path);
}

// Shows each dialog in the dialog font, not running it: the test looks at its windows, then the
// dialog ends as the runner's caller says.
class Inspector : public components::ModalRunner {
public:
  Inspector(platform::win32::WinLoop& loop, DialogFont font, std::function<void(WinDialog&)> look)
      : loop_(loop), font_(font), look_(std::move(look)) {
    components::SetModalRunner(this);
  }
  ~Inspector() override { components::SetModalRunner(nullptr); }

  components::TModalResult RunModal(components::TForm& form) override {
    WinDialog dialog(form, loop_, nullptr, font_);
    look_(dialog);
    return form.ModalResult() == components::TModalResult::mrNone ? components::TModalResult::mrCancel
                                                                   : form.ModalResult();
  }

private:
  platform::win32::WinLoop& loop_;
  DialogFont font_;
  std::function<void(WinDialog&)> look_;
};

DialogFont Font(const wchar_t* face, int points, int dpi) {
  DialogFont font{};
  font.Font.lfHeight = -MulDiv(points, dpi, 72);
  font.Font.lfWeight = FW_NORMAL;
  font.Font.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(font.Font.lfFaceName, face, LF_FACESIZE - 1);
  font.Dpi = dpi;
  return font;
}

struct Win32Dialog : testing::Test {
  testhelpers::TempDirs dirs;
  platform::win32::WinLoop& loop = *new platform::win32::WinLoop;
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(&loop)};
  const std::string moduleBefore = platform::ModuleFileName();

  ~Win32Dialog() override { platform::SetModuleFileName(moduleBefore); }

  // Opens the three-logo saver's dialog in the font; look sees it while it is open.
  components::TModalResult Show(const DialogFont& font, const std::function<void(config::TConfigForm&, WinDialog&)>& look) {
    const std::string path = ThreeLogoSaver(dirs.Path("Three Logos.scr"));
    platform::SetModuleFileName(path);
    app.SetTitleFromPath(path);
    config::TConfigForm form(nullptr);
    Inspector inspector(loop, font, [&](WinDialog& dialog) { look(form, dialog); });
    const components::TModalResult result = form.ShowModal();
    form.Destroy();
    return result;
  }
};

std::string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, int(std::size(text)));
  return Narrow(text);
}

LONG Style(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

// What the window of a control shows, in the control's terms, read through the window's
// messages; "" for kinds that show nothing more than their state.
std::string Shown(HWND w, TControlKind kind) {
  std::ostringstream out;
  switch (kind) {
    case TControlKind::Label:
    case TControlKind::Edit:
      out << TextOf(w);
      break;
    case TControlKind::Button:
      out << TextOf(w) << ((Style(w) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? " default" : "");
      break;
    case TControlKind::CheckBox:
      out << TextOf(w) << (SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : "")
          << (Style(w) & BS_LEFTTEXT ? " box right" : "");
      break;
    case TControlKind::TrackBar:
      out << SendMessageW(w, TBM_GETRANGEMIN, 0, 0) << ".." << SendMessageW(w, TBM_GETRANGEMAX, 0, 0) << " at "
          << SendMessageW(w, TBM_GETPOS, 0, 0) << (Style(w) & TBS_VERT ? " vertical" : "");
      break;
    case TControlKind::ComboBox: {
      const int count = int(SendMessageW(w, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        wchar_t item[256] = {};
        SendMessageW(w, CB_GETLBTEXT, WPARAM(i), LPARAM(item));
        out << Narrow(item) << "|";
      }
      out << " at " << SendMessageW(w, CB_GETCURSEL, 0, 0);
      break;
    }
    case TControlKind::UpDown: {
      int min = 0, max = 0;
      SendMessageW(w, UDM_GETRANGE32, WPARAM(&min), LPARAM(&max));
      out << min << ".." << max << " at " << SendMessageW(w, UDM_GETPOS32, 0, 0);
      break;
    }
    case TControlKind::PageControl: {
      const int count = int(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = int(std::size(text));
        SendMessageW(w, TCM_GETITEMW, WPARAM(i), LPARAM(&item));
        out << Narrow(text) << "|";
      }
      out << " at " << SendMessageW(w, TCM_GETCURSEL, 0, 0);
      break;
    }
    default:
      break;
  }
  return out.str();
}

// The same, from the control.
std::string Expected(TControl& control) {
  std::ostringstream out;
  switch (control.Kind()) {
    case TControlKind::Label:
    case TControlKind::Edit:
      out << control.Caption();
      break;
    case TControlKind::Button:
      out << control.Caption() << (static_cast<components::TButton&>(control).Default ? " default" : "");
      break;
    case TControlKind::CheckBox: {
      auto& box = static_cast<components::TCheckBox&>(control);
      out << box.Caption() << (box.Checked() ? " checked" : "") << (box.BoxRight ? " box right" : "");
      break;
    }
    case TControlKind::TrackBar: {
      auto& bar = static_cast<components::TTrackBar&>(control);
      out << bar.Min() << ".." << bar.Max() << " at " << bar.Position()
          << (bar.Orientation == components::TTrackBarOrientation::trVertical ? " vertical" : "");
      break;
    }
    case TControlKind::ComboBox: {
      auto& box = static_cast<components::TComboBox&>(control);
      for (const std::string& item : box.Items) out << item << "|";
      out << " at " << box.ItemIndex();
      break;
    }
    case TControlKind::UpDown: {
      auto& upDown = static_cast<components::TUpDown&>(control);
      out << upDown.Min << ".." << upDown.Max << " at " << upDown.Position();
      break;
    }
    case TControlKind::PageControl: {
      auto& pages = static_cast<components::TPageControl&>(control);
      int active = -1;
      for (std::size_t i = 0; i < pages.Children().size(); ++i) {
        out << pages.Children()[i]->Caption() << "|";
        if (pages.Children()[i] == pages.ActivePage()) active = int(i);
      }
      out << " at " << active;
      break;
    }
    default:
      break;
  }
  return out.str();
}

void ForEachControl(TControl& control, const std::function<void(TControl&)>& visit) {
  visit(control);
  for (TControl* child : control.Children()) ForEachControl(*child, visit);
}

// Every control's window shows its control's text, value, visibility and enabled state.
void ExpectEveryWindowShowsItsControl(config::TConfigForm& form, WinDialog& dialog, const std::string& when) {
  EXPECT_EQ(TextOf(dialog.Handle()), "Three Logos") << when;
  ForEachControl(*form.Form, [&](TControl& control) {
    if (&control == form.Form) return;
    HWND window = dialog.WindowOf(control);
    ASSERT_NE(window, nullptr) << control.Name();
    EXPECT_EQ(Shown(window, control.Kind()), Expected(control)) << control.Name() << " " << when;
    // A page is shown by its page control, as the active one.
    if (control.Kind() != TControlKind::TabSheet) {
      EXPECT_EQ((Style(window) & WS_VISIBLE) != 0, control.Visible()) << control.Name() << " " << when;
    }
    EXPECT_EQ(IsWindowEnabled(window) != 0, control.Enabled()) << control.Name() << " " << when;
  });
}

TEST_F(Win32Dialog, EveryControlsWindowShowsItsControlAndTheUsersActionsReachIt) {
  const components::TModalResult result = Show(platform::win32::SystemDialogFont(), [&](config::TConfigForm& form, WinDialog& dialog) {
    ExpectEveryWindowShowsItsControl(form, dialog, "when opened");
    EXPECT_EQ(form.ScrTypeLabel->Caption(), "ScreenSaver Type: BackGround + Logos");
    EXPECT_EQ(form.Speed->Position(), 100);

    // The user picks the third logo: its speed and its one step come up.
    HWND logoNr = dialog.WindowOf(*form.LogoNrBar);
    SendMessageW(logoNr, TBM_SETPOS, TRUE, 2);
    SendMessageW(GetParent(logoNr), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 2), LPARAM(logoNr));
    EXPECT_EQ(form.LogoNrBar->Position(), 2);
    EXPECT_EQ(TextOf(dialog.WindowOf(*form.LabelLogoNo)), "3");
    EXPECT_EQ(SendMessageW(dialog.WindowOf(*form.Speed), TBM_GETPOS, 0, 0), 300);
    EXPECT_FALSE(Style(dialog.WindowOf(*form.StepV)) & WS_VISIBLE);

    // Full-screen backgrounds ticked; a corner of the monitor clicked.
    SendMessageW(dialog.WindowOf(*form.BgFull), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.BgFull->Checked());
    HWND monitor = dialog.WindowOf(*form.GenCornersMonitor);
    SendMessageW(monitor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(form.GenCornersMonitor->Corner(components::scTopLeft),
              form.GenCornersMonitor->Enabled() ? components::TCornerAction::caNow : components::TCornerAction::caNone);

    // The other page, chosen on its tab.
    HWND tabs = dialog.WindowOf(*form.PageControl);
    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    NMHDR change{tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
    SendMessageW(GetParent(tabs), WM_NOTIFY, change.idFrom, LPARAM(&change));
    EXPECT_EQ(form.PageControl->ActivePage(), form.GeneralTab);
    EXPECT_TRUE(Style(dialog.WindowOf(*form.GeneralTab)) & WS_VISIBLE);
    EXPECT_FALSE(Style(dialog.WindowOf(*form.OptionsTab)) & WS_VISIBLE);

    ExpectEveryWindowShowsItsControl(form, dialog, "after the user's changes");
    // Return presses OK.
    SendMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, components::TModalResult::mrOk);
}

// The window's rectangle in its parent's client coordinates.
RECT InParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The text's size in the window's own font, wrapped at the width when it wraps.
SIZE TextSize(HWND window, const std::string& text, int wrapWidth, int* lineHeight) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(window, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  *lineHeight = metrics.tmHeight;
  const std::wstring wide = platform::win32::Widen(text);
  RECT need{0, 0, wrapWidth, 0};
  DrawTextW(dc, wide.c_str(), int(wide.size()), &need, DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return {need.right, need.bottom};
}

// Where the control's text does not fit its window ("" when it does): the room a kind of
// control leaves its text is what the system's controls draw around it at 96 dpi, scaled.
std::string TextMisfit(TControl& control, HWND window, int dpi) {
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  const auto at = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  int room = width, line = 0;
  SIZE need{};
  switch (control.Kind()) {
    case TControlKind::Label: {
      // Centred and right-aligned labels wrap as the system draws them.
      const bool wraps = !((Style(window) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP);
      need = TextSize(window, control.Caption(), wraps ? width : 0, &line);
      break;
    }
    case TControlKind::CheckBox:
      room = width - at(13) - at(3);
      need = TextSize(window, control.Caption(), 0, &line);
      break;
    case TControlKind::Button:
      room = width - at(6);
      need = TextSize(window, control.Caption(), 0, &line);
      need.cy += at(4);
      break;
    case TControlKind::Edit:
      need = TextSize(window, control.Caption(), 0, &line);
      need.cx = 0;
      need.cy += 2;  // inside the border, which the client area leaves out
      break;
    case TControlKind::ComboBox: {
      auto& box = static_cast<components::TComboBox&>(control);
      room = width - GetSystemMetrics(SM_CXVSCROLL) * dpi / 96 - 4;
      for (const std::string& item : box.Items) {
        const SIZE size = TextSize(window, item, 0, &line);
        need.cx = std::max(need.cx, size.cx);
        need.cy = size.cy;
      }
      break;
    }
    case TControlKind::GroupBox:
      room = width - at(16);
      need = TextSize(window, control.Caption(), 0, &line);
      need.cy = 0;
      break;
    default:
      return {};
  }
  if (need.cx <= room && need.cy <= height) return {};
  std::ostringstream out;
  out << control.Name() << " \"" << control.Caption() << "\": text " << need.cx << "x" << need.cy << " in "
      << room << "x" << height;
  return out.str();
}

// Where the window sticks out of its parent's client area ("" when it does not).
std::string OutsideParent(TControl& control, HWND window) {
  RECT parent, r = InParent(window);
  GetClientRect(GetParent(window), &parent);
  if (r.left >= 0 && r.top >= 0 && r.right <= parent.right && r.bottom <= parent.bottom) return {};
  std::ostringstream out;
  out << control.Name() << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in "
      << parent.right << "x" << parent.bottom;
  return out.str();
}

TEST_F(Win32Dialog, WithANinePointFontAt96And144DpiEveryTextFitsAndEveryControlIsInsideItsParent) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    Show(Font(L"Tahoma", 9, dpi), [&](config::TConfigForm& form, WinDialog& dialog) {
      // Each option control is shown for some saver: all of them are measured.
      std::vector<std::string> misfits;
      ForEachControl(*form.Form, [&](TControl& control) {
        if (&control == form.Form) return;
        HWND window = dialog.WindowOf(control);
        for (const std::string& fault : {TextMisfit(control, window, dpi), OutsideParent(control, window)})
          if (!fault.empty()) misfits.push_back(fault);
      });
      std::string all;
      for (const std::string& misfit : misfits) all += "\n  " + misfit;
      EXPECT_TRUE(misfits.empty()) << all;

      // The wait's arrows sit against its edit, as tall as it.
      const RECT edit = InParent(dialog.WindowOf(*form.GenEdtWait)), arrows = InParent(dialog.WindowOf(*form.GenUpdWait));
      EXPECT_EQ(arrows.left, edit.right);
      EXPECT_EQ(arrows.bottom - arrows.top, edit.bottom - edit.top);
      EXPECT_GE(arrows.right - arrows.left, MulDiv(12, dpi, 96));
    });
  }
}

}  // namespace
