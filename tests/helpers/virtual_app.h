#pragma once
// A headless application on the virtual-clock loop, installed for the test's lifetime. It
// records the priority of every pacer created, so tests can see what a worker was given.
#include <memory>
#include <vector>

#include "helpers/headless_app.h"
#include "backends/sim/virtual_loop.h"

namespace testhelpers {

class RecordingVirtualLoop : public platform::sim::VirtualLoop {
public:
  std::unique_ptr<platform::Pacer> CreatePacer(platform::PacerKind kind, platform::ThreadPriority priority,
                                               std::function<void()> handler) override {
    pacers.push_back({kind, priority});
    return VirtualLoop::CreatePacer(kind, priority, std::move(handler));
  }
  struct Created {
    platform::PacerKind kind;
    platform::ThreadPriority priority;
  };
  std::vector<Created> pacers;
};

class VirtualApp {
public:
  VirtualApp() : clock_(new RecordingVirtualLoop), app_(std::unique_ptr<platform::MainLoop>(clock_)) {}
  RecordingVirtualLoop& Clock() { return *clock_; }
  platform::Millis Now() const { return clock_->Now(); }
  void AdvanceTo(platform::Millis t) { clock_->AdvanceTo(t); }

private:
  RecordingVirtualLoop* clock_;  // owned by app_
  platform::HeadlessApplication app_;
};

}  // namespace testhelpers
