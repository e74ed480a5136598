// The Qt backend on the offscreen platform: the loop's hand-overs and timers, and the saver
// window's frames, video panel and input.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QScreen>

#include <atomic>
#include <thread>

#include "helpers/qt_app_environment.h"
#include "backends/qt/qt_window.h"

namespace {

// Registered while the program's globals are set up, as GoogleTest needs environments to be added
// before the tests run. GoogleTest takes ownership of the object; the variable is there to have
// the call made.
const auto* environment =
    testing::AddGlobalTestEnvironment(new testhelpers::QtAppEnvironment("qt_backend_test"));

// Runs the loop until the condition holds, with a safety stop far beyond any expected wait.
void RunUntil(const std::function<bool()>& condition) {
  platform::MainLoop& loop = platform::App().Loop();
  auto stop = loop.CreatePacer(platform::PacerKind::Message, 0, [&] { loop.Quit(); });
  // Arm takes a point in time, not a delay. If the condition never holds, the loop is quit after
  // 10000 ms and the caller's next expectation fails, so the test does not hang.
  stop->Arm(loop.Now() + 10000);
  // Each check that finds the condition unmet posts itself again, which gives the loop a turn to
  // deliver events and timers in between.
  std::function<void()> check = [&] {
    if (condition()) loop.Quit();
    else loop.Post(check);
  };
  loop.Post(check);
  loop.Run();
}

TEST(QtLoop, PostedCallsRunOnTheMainThreadInOrderFromAnyThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnMain = true;
  // Makes a call that notes its number and its thread. The shared variables have no lock because
  // the calls are expected on the main thread alone, which allOnMain confirms.
  auto record = [&](int n) {
    return [&, n] {
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
      order.push_back(n);
    };
  };
  platform::App().Loop().Post(record(1));
  std::thread worker([&] {
    platform::App().Loop().Post(record(2));
    platform::App().Loop().Post(record(3));
  });
  // Joining before the loop runs puts all three calls in the queue first. Call 1 was posted before
  // the worker started and the worker posts 2 and then 3, so only one order is right.
  worker.join();
  RunUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(allOnMain);
}

TEST(QtLoop, PacersCallTheirHandlerOnTheMainThreadAfterTheDeadline) {
  // Both kinds of pacer have to keep the same promises, whatever drives them.
  for (platform::PacerKind kind : {platform::PacerKind::Message, platform::PacerKind::Worker}) {
    platform::MainLoop& loop = platform::App().Loop();
    const std::thread::id mainThread = std::this_thread::get_id();
    // calledAt starts at -1 to mean "not called yet"; the wait below ends once it is zero or more.
    platform::Millis armedAt = loop.Now(), calledAt = -1;
    bool onMain = false;
    auto pacer = loop.CreatePacer(kind, -1, [&] {
      calledAt = loop.Now();
      onMain = std::this_thread::get_id() == mainThread;
    });
    // The deadline is 30 ms after the moment noted. The handler may come later than that but never
    // earlier, so only the lower bound is checked.
    pacer->Arm(armedAt + 30);
    RunUntil([&] { return calledAt >= 0; });
    EXPECT_GE(calledAt, armedAt + 30) << int(kind);
    EXPECT_TRUE(onMain) << int(kind);

    int calls = 0;
    auto disarmed = loop.CreatePacer(kind, -1, [&] { ++calls; });
    // Armed for the present moment, the pacer is already due when it is disarmed. The loop then
    // runs for 60 ms, long enough for a call that had slipped through to be counted.
    disarmed->Arm(loop.Now());
    disarmed->Disarm();
    platform::Millis until = loop.Now() + 60;
    RunUntil([&] { return loop.Now() >= until; });
    EXPECT_EQ(calls, 0) << int(kind);
  }
}

TEST(QtLoop, QuitBeforeRunEndsTheRunAtOnce) {
  platform::App().Loop().Quit();
  // The Quit made beforehand must be remembered by the loop. There is no safety stop here, so a
  // forgotten one would leave the test waiting.
  platform::App().Loop().Run();
  SUCCEED();
}

// Each pixel's colour tells its position: red is x and green is y, both cut to eight bits, with a
// fixed blue. Pixel (300, 200) has red 300 & 0xFF = 44, so a shifted or scaled frame is noticed.
gfx::TBitmap Frame(int width, int height) {
  gfx::TBitmap frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.SetPixel(x, y, gfx::MakePixel(x & 0xFF, y & 0xFF, 0x40));
  return frame;
}

// Takes the picture from the screen, so it shows what was really painted and not what was handed
// to the window.
QImage Grab(platform::qt::QtSaverWindow& window) {
  QWindow* handle = window.Handle();
  return handle->screen()->grabWindow(handle->winId()).toImage();
}

TEST(QtSaverWindow, CoversTheScreenAndShowsEachFrameWithThePanelOverIt) {
  platform::qt::QtSaverWindow window(std::nullopt);
  QScreen* screen = QGuiApplication::primaryScreen();
  // The window counts in device pixels while Qt's screen geometry is in logical ones, hence the
  // ratio and the rounding.
  EXPECT_EQ(window.Width(), qRound(screen->geometry().width() * screen->devicePixelRatio()));
  EXPECT_EQ(window.Height(), qRound(screen->geometry().height() * screen->devicePixelRatio()));
  window.Show();
  // Painting has to wait until the window system reports the window as exposed.
  RunUntil([&] { return window.Handle()->isExposed(); });

  const gfx::TBitmap frame = Frame(window.Width(), window.Height());
  window.Present(frame);
  QImage shot = Grab(window);
  ASSERT_EQ(shot.width(), window.Width());
  // The mask drops the alpha byte, which the screen picture may fill differently.
  EXPECT_EQ(shot.pixel(5, 7) & 0xFFFFFF, gfx::MakePixel(5, 7, 0x40));
  EXPECT_EQ(shot.pixel(300, 200) & 0xFFFFFF, gfx::MakePixel(300 & 0xFF, 200, 0x40));

  // The panel's changes wait for a frame that covers them, and then show in its one paint.
  platform::Panel& panel = window.VideoPanel();
  panel.SetBounds({100, 50, 140, 80});
  // Bounds alone are no picture, so nothing is waiting yet.
  EXPECT_FALSE(panel.TakeWaitingPicture());
  panel.Present(gfx::TBitmap(20, 10));  // white, smaller than the panel
  panel.SetVisible(true);
  EXPECT_TRUE(panel.TakeWaitingPicture());
  EXPECT_FALSE(panel.TakeWaitingPicture()) << "once a picture";
  EXPECT_EQ(Grab(window).pixel(105, 55) & 0xFFFFFF, gfx::MakePixel(105, 55, 0x40)) << "not yet";
  // Rectangles give left, top, right and bottom, so the panel is 40 by 30 and this part covers x
  // from 100 to 119. The 20 by 10 picture fills y from 50 to 59 there. Point (105, 55) is
  // therefore white, (110, 70) black, and (130, 70) keeps the old frame although it lies inside
  // the panel.
  const platform::TRect part{100, 50, 120, 80};  // the panel's left half
  window.Present(frame, {&part, 1});
  shot = Grab(window);
  EXPECT_EQ(shot.pixel(105, 55) & 0xFFFFFF, 0xFFFFFFu) << "the picture at the panel's top-left";
  EXPECT_EQ(shot.pixel(110, 70) & 0xFFFFFF, 0u) << "black where the picture does not reach";
  EXPECT_EQ(shot.pixel(130, 70) & 0xFFFFFF, gfx::MakePixel(130, 70, 0x40)) << "outside the frame's part";
  EXPECT_EQ(shot.pixel(150, 55) & 0xFFFFFF, gfx::MakePixel(150, 55, 0x40)) << "frame beside it";

  // No new picture is given: the panel takes its last one along to the new place, and a frame
  // presented without a part repaints the whole window.
  panel.SetBounds({0, 0, 10, 10});
  window.Present(frame);
  shot = Grab(window);
  EXPECT_EQ(shot.pixel(105, 55) & 0xFFFFFF, gfx::MakePixel(105, 55, 0x40)) << "moved away";
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "composed over every frame";
}

TEST(QtSaverWindow, ReportsKeysButtonsWheelAndMovementOnlyOverTheScreen) {
  platform::qt::QtSaverWindow window(std::nullopt);
  int ends = 0;
  std::vector<std::pair<int, int>> moves;
  window.OnEndInput = [&] { ++ends; };
  window.OnMouseMove = [&](int x, int y) { moves.emplace_back(x, y); };
  window.Show();
  RunUntil([&] { return window.Handle()->isExposed(); });

  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // sendEvent delivers at once, before it returns, so the counts can be checked without running
  // the loop.
  QCoreApplication::sendEvent(window.Handle(), &key);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.Handle(), &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 9), QPointF(12, 9), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.Handle(), &move);
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window.Handle(), &wheel);
  // The key, the button and the wheel count one each; the movement is not an end by itself.
  EXPECT_EQ(ends, 3);
  qreal ratio = window.Handle()->devicePixelRatio();
  // Movement is reported in device pixels, so the logical point (12, 9) is multiplied by the
  // ratio. The button press at (3, 4) adds no movement.
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{int(12 * ratio), int(9 * ratio)}}));
}

TEST(QtApplication, ExceptionsGoToStandardErrorWhereNoBoxCanBeSeen) {
  // The title comes from the file name without folder and extension, with a capital first and
  // small letters after it: MYSAVER.scr becomes "Mysaver". The report puts it before the message
  // and adds a full stop.
  platform::App().SetTitleFromPath("/opt/savers/MYSAVER.scr");
  testing::internal::CaptureStderr();
  platform::App().ShowException(std::runtime_error("Cannot open file x"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mysaver: Cannot open file x.\n");
}

}  // namespace
