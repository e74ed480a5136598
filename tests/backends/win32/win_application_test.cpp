// The Windows application's own ways: the answer to a password change, read from the message
// box as it opens, and the frame timer's pace while a saver window is up.
#include <gtest/gtest.h>

#include "backends/win32/win32.h"

#include <cstdio>
#include <string>
#include <vector>

#include "backends/win32/win_application.h"
#include "framework/scrtimer.h"

namespace {

using platform::win32::Narrow;

// What the message box showed, read by a hook on the thread as the box is activated (its
// controls are made by then); the hook then presses OK.
struct SeenBox {
  std::vector<std::string> texts;
  bool informationIcon = false;
  bool errorIcon = false;
};
SeenBox seen;
HHOOK hook = nullptr;

BOOL CALLBACK ReadControl(HWND control, LPARAM) {
  wchar_t text[1024] = {};
  GetWindowTextW(control, text, 1024);
  seen.texts.push_back(Narrow(text));
  const auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
  // The system's icons are shared: the box shows the very handle LoadIcon gives.
  seen.informationIcon |= icon && icon == LoadIconA(nullptr, IDI_INFORMATION);
  seen.errorIcon |= icon && icon == LoadIconA(nullptr, IDI_ERROR);
  return TRUE;
}

LRESULT CALLBACK WatchBox(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_ACTIVATE) {
    const HWND box = reinterpret_cast<HWND>(w);
    EnumChildWindows(box, ReadControl, 0);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(hook, code, w, l);
}

struct Installed {
  explicit Installed(platform::Application& app) { platform::SetApplication(&app); }
  ~Installed() { platform::SetApplication(nullptr); }
};

TEST(WinApplication, PasswordChangeSaysTheSystemsLogonScreenProtectsTheSession) {
  platform::win32::WinApplication app;
  seen = {};
  hook = SetWindowsHookExW(WH_CBT, WatchBox, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  app.ShowPasswordChangeNotice();
  UnhookWindowsHookEx(hook);

  bool said = false;
  for (const std::string& text : seen.texts)
    said |= text.find("\"On resume, display logon screen\"") != std::string::npos;
  EXPECT_TRUE(said) << "the box showed no text about the system's setting";
  EXPECT_TRUE(seen.informationIcon);
  EXPECT_FALSE(seen.errorIcon);
}

// The saver's 25 ms frame timer with a saver window up (which holds the system's timer at 1 ms;
// at Windows' default 15.6 ms tick each wait would last about 31 ms). How close the mean comes
// to 25 ms depends on the machine's load, so it is printed, not asserted; no tick comes early.
TEST(WinApplication, TheFrameTimerKeepsItsIntervalWhileTheSaverWindowIsUp) {
  platform::win32::WinApplication app;
  Installed installed(app);
  const std::unique_ptr<platform::Window> window = app.CreateSaverWindow();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> ticks;
  framework::TScrTimer timer(nullptr);
  timer.SetInterval(25);
  timer.SetOnTimer([&](base::TObject*) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    ticks.push_back(double(now.QuadPart) * 1000.0 / double(frequency.QuadPart));
    if (ticks.size() == 201) app.Loop().Quit();
  });
  timer.SetEnabled(true);
  app.Loop().Run();
  ASSERT_EQ(ticks.size(), 201u);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 24.0) << i;
  std::printf("mean frame-timer interval over 200 ticks: %.3f ms\n", (ticks.back() - ticks.front()) / 200);
}

}  // namespace
