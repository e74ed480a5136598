/*
 * Sets up the application of simulated runs on a VirtualLoop, with off-screen windows of known
 * sizes, and records each shown error besides the base class's handling.
 */
#include "platform/sim/sim_application.h"

#include "platform/trace.h"

namespace platform::sim {

// The cast relies on Loop() returning the very VirtualLoop handed to the base class here.
SimApplication::SimApplication(TScreenSize screen)
    : HeadlessApplication(std::make_unique<VirtualLoop>()),
      clock_(static_cast<VirtualLoop&>(Loop())),
      screen_(screen),
      displayColors_(Application::DisplayColors()) {}

std::unique_ptr<Window> SimApplication::CreateSaverWindow() {
  return std::make_unique<SimWindow>(screen_.Width, screen_.Height);
}

std::unique_ptr<Window> SimApplication::CreatePreviewWindow(std::uint64_t) {
  return std::make_unique<SimWindow>(kPreviewSize.Width, kPreviewSize.Height);
}

void SimApplication::ShowException(const std::exception& e) {
  HeadlessApplication::ShowException(e);
  shownErrors_.emplace_back(e.what());
  Trace("error", {{"message", e.what()}});
}

}  // namespace platform::sim
