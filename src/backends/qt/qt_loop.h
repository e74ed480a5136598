#pragma once
// The main loop on Qt's event loop: posted calls are queued events of a main-thread object,
// message pacers are precise single-shot timers, worker pacers share the loop's pacing thread.
#include <QObject>

#include "platform/mainloop.h"
#include "platform/pacer_thread.h"

namespace platform::qt {

class QtLoop : public MainLoop {
public:
  QtLoop();

  Millis Now() const override;
  void Post(std::function<void()> call) override;
  std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority,
                                     std::function<void()> handler) override;
  void Run() override;
  void Quit() override;

private:
  QObject context_;
  const Millis epoch_;
  bool quit_ = false;
  PacerThread pacers_{*this};
};

}  // namespace platform::qt
