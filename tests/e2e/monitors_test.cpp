// The real program on a display of two monitors side by side (TwoHeadServer): the full-screen
// saver covers the second monitor black and ends on input over either; runs inside host windows
// on both monitors play one playlist between them; a preview-sized host window shows the screen
// scaled down and plays no music. Skipped where Xvfb or Xephyr is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/two_heads.h"
#include "helpers/temp_dirs.h"

#include <X11/Xlib.h>

namespace {

using e2e::TwoHeadServer;
constexpr int kW = TwoHeadServer::kHeadWidth;
constexpr int kH = TwoHeadServer::kHeadHeight;

bool AllBlack(const gfx::TBitmap& shot) {
  if (shot.Width() == 0) return false;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (shot.GetPixel(x, y) != gfx::kBlackPixel) return false;
  return true;
}

::Window MapHostWindow(Display* x, int left, int top, unsigned width, unsigned height) {
  ::Window host = XCreateSimpleWindow(x, DefaultRootWindow(x), left, top, width, height, 0, 0, 0x808080);
  XMapWindow(x, host);
  XSync(x, False);
  return host;
}

// The viewable top-level window whose area is the given rectangle, or 0.
::Window WindowAt(Display* x, int left, int top, int width, int height) {
  ::Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && a.x == left &&
        a.y == top && a.width == width && a.height == height)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

void MovePointer(Display* x, int left, int top) {
  XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, left, top);
  XSync(x, False);
}

// Moves the pointer in steps down a head's diagonal and back, as a hand would, while the saver
// runs (for up to ten seconds). The toolkit takes the step onto another window as an enter, not
// a move, and merges moves that queue up, so the steps are apart in time.
void MovePointerAlong(Display* x, int headLeft, e2e::Process& saver) {
  for (int step = 0; step < 100 && saver.Running(); ++step) {
    const int along = 60 * (1 + step % 4);
    MovePointer(x, headLeft + along, along);
    ::usleep(100 * 1000);
  }
}

void Click(Display* x, ::Window window) {
  XEvent event{};
  event.xbutton.type = ButtonPress;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(x);
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  event.xbutton.time = CurrentTime;
  XSendEvent(x, window, True, ButtonPressMask, &event);
  XSync(x, False);
}

// The lines of a trace file that name the event.
int TraceEvents(const std::string& path, const std::string& event) {
  std::ifstream in(path);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    count += line.find("\"event\": \"" + event + "\"") != std::string::npos;
  return count;
}

struct OnTwoHeads : testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    if (!std::filesystem::exists(e2e::kXephyr)) GTEST_SKIP() << "Xephyr (xserver-xephyr) is not installed";
    ASSERT_NE(server.X(), nullptr) << "the two-head X server did not start";
  }
  e2e::Process Engine(std::vector<std::string> args) {
    args.insert(args.begin(), {SAVERENGINE_PATH, "--package", package});
    return e2e::Process(args, {{"DISPLAY", server.Name()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"WAYLAND_DISPLAY", ""},
                               {"XSCREENSAVER_WINDOW", ""},
                               {"SDL_AUDIODRIVER", "dummy"}});
  }
  // A run inside a host window of the given place and size, tracing its events.
  e2e::Process Hosted(::Window host, const std::string& trace) {
    return Engine({"--trace", trace, "--window-id", std::to_string(host)});
  }

  TwoHeadServer server;
  testhelpers::TempDirs dirs;
  std::string package = e2e::WriteTestSaver(dirs.Path("Tune.scr"), {.music = true});
};

TEST_F(OnTwoHeads, FullScreenSaverCoversTheSecondHeadAndEndsOnInputOverEither) {
  Display* x = server.X();
  MapHostWindow(x, 0, 0, 2 * kW, kH);  // a grey desktop over both heads
  ASSERT_FALSE(AllBlack(server.CaptureHead(1)));
  struct Input {
    const char* name;
    std::function<void(::Window saver, ::Window cover, e2e::Process& run)> give;
  };
  const Input inputs[] = {
      {"a key", [&](::Window saver, ::Window, e2e::Process&) { e2e::PressKey(x, saver, 'a'); }},
      {"a key over the second head", [&](::Window, ::Window cover, e2e::Process&) { e2e::PressKey(x, cover, 'a'); }},
      {"a click on the second head", [&](::Window, ::Window cover, e2e::Process&) { Click(x, cover); }},
      {"a mouse move over the first head", [&](::Window, ::Window, e2e::Process& run) { MovePointerAlong(x, 0, run); }},
      {"a mouse move over the second head", [&](::Window, ::Window, e2e::Process& run) { MovePointerAlong(x, kW, run); }},
  };
  for (const Input& input : inputs) {
    MovePointer(x, kW / 2, kH / 2);
    e2e::Process saver = Engine({"/s"});
    ::Window window = 0, cover = 0;
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
          window = WindowAt(x, 0, 0, kW, kH);
          cover = WindowAt(x, kW, 0, kW, kH);
          return window && cover && e2e::ShowsTheTestPicture(server.CaptureHead(0)) &&
                 AllBlack(server.CaptureHead(1));
        },
        20000))
        << input.name << ": the saver and a black second head are not shown\n" << saver.Stderr();

    input.give(window, cover, saver);
    EXPECT_EQ(saver.Wait(10000), 0) << input.name << " did not end the saver\n" << saver.Stderr();
    EXPECT_EQ(WindowAt(x, kW, 0, kW, kH), 0u) << input.name << ": the cover stayed";
    EXPECT_TRUE(e2e::WaitFor([&] { return !AllBlack(server.CaptureHead(1)); }, 5000)) << input.name;
  }
}

// Both runs show the saver; exactly one plays the music, and when it ends the other takes over.
TEST_F(OnTwoHeads, HostedRunsOnBothHeadsPlayOnePlaylist) {
  Display* x = server.X();
  const ::Window hosts[] = {MapHostWindow(x, 0, 0, kW, kH), MapHostWindow(x, kW, 0, kW, kH)};
  const std::string traces[] = {dirs.Path("left.json"), dirs.Path("right.json")};
  e2e::Process left = Hosted(hosts[0], traces[0]);
  e2e::Process right = Hosted(hosts[1], traces[1]);
  EXPECT_TRUE(e2e::WaitFor(
      [&] {
        return e2e::ShowsTheTestPicture(e2e::Capture(x, hosts[0])) &&
               e2e::ShowsTheTestPicture(e2e::Capture(x, hosts[1]));
      },
      20000))
      << "not both heads show the saver\n" << left.Stderr() << right.Stderr();

  auto playing = [&](int run) { return TraceEvents(traces[run], "track-start") > 0; };
  ASSERT_TRUE(e2e::WaitFor([&] { return playing(0) || playing(1); }, 20000)) << "no music";
  ::usleep(3000 * 1000);  // the one-second tune has started again by now, in one run only
  ASSERT_NE(playing(0), playing(1)) << "both runs play the music";
  const int player = playing(0) ? 0 : 1;
  EXPECT_GE(TraceEvents(traces[player], "track-start"), 2);

  (player == 0 ? left : right).Signal(SIGTERM);
  EXPECT_TRUE(e2e::WaitFor([&] { return playing(1 - player); }, 10000))
      << "the other run did not take the music over";
  EXPECT_TRUE((player == 0 ? right : left).Running());
}

// The settings app's preview: a window much smaller than its screen shows the screen scaled
// down (the test picture small and whole, not the middle of a full-size composition) and plays
// no music even when it runs alone.
TEST_F(OnTwoHeads, PreviewSizedHostWindowShowsTheScreenScaledDownWithoutMusic) {
  Display* x = server.X();
  const ::Window preview = MapHostWindow(x, kW + 20, 20, 300, 200);
  const std::string trace = dirs.Path("preview.json");
  e2e::Process run = Hosted(preview, trace);
  EXPECT_TRUE(e2e::WaitFor([&] { return e2e::ShowsTheTestPicture(e2e::Capture(x, preview), kW, kH); }, 20000))
      << run.Stderr();
  ASSERT_TRUE(e2e::WaitFor([&] { return TraceEvents(trace, "frames-start") > 0; }, 20000));
  ::usleep(2000 * 1000);
  EXPECT_EQ(TraceEvents(trace, "track-start"), 0) << "the preview plays music";
  EXPECT_TRUE(run.Running());
}

}  // namespace
