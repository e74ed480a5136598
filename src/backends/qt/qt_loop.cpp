/*
 * Runs the platform's main loop on Qt's event loop, with a clock that counts milliseconds from the
 * loop's construction. Posted calls and message pacers go through RunHandler as Qt events; worker
 * pacers come from a separate factory.
 */
#include "backends/qt/qt_loop.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/application.h"

namespace platform::qt {
namespace {

Millis SteadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class MessagePacer : public Pacer {
public:
  MessagePacer(const MainLoop& loop, std::function<void()> handler)
      : loop_(loop), handler_(std::move(handler)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunHandler(handler_); });
  }

  void Arm(Millis deadline) override {
    // Deadlines are on the loop's clock: at 1000, a deadline of 1016 waits 16 ms, and a past one
    // fires as soon as events are handled. Arming again replaces the pending deadline.
    timer_.start(int(std::clamp<Millis>(deadline - loop_.Now(), 0, INT_MAX)));
  }
  void Disarm() override { timer_.stop(); }

private:
  const MainLoop& loop_;
  std::function<void()> handler_;
  QTimer timer_;
};

}  // namespace

QtLoop::QtLoop() : epoch_(SteadyMillis()) {}

Millis QtLoop::Now() const { return SteadyMillis() - epoch_; }

void QtLoop::Post(std::function<void()> call) {
  // Queued even from the loop's own thread, so the call never runs inside Post.
  QMetaObject::invokeMethod(&context_, [call = std::move(call)] { RunHandler(call); },
                            Qt::QueuedConnection);
}

std::unique_ptr<Pacer> QtLoop::CreatePacer(PacerKind kind, ThreadPriority priority,
                                           std::function<void()> handler) {
  if (kind == PacerKind::Worker) return pacers_.CreatePacer(priority, std::move(handler));
  return std::make_unique<MessagePacer>(*this, std::move(handler));
}

void QtLoop::Run() {
  // A Quit before the loop runs must still end it at once.
  if (!quit_) QCoreApplication::exec();
  // Cleared so that a later Run blocks again.
  quit_ = false;
}

void QtLoop::Quit() {
  quit_ = true;
  QCoreApplication::quit();
}

}  // namespace platform::qt
