#include "backends/sim/sim_application.h"

#include "platform/trace.h"

namespace platform::sim {

SimApplication::SimApplication(TScreenSize screen)
    : screen_(screen), displayColors_(Application::DisplayColors()) {
  SetApplication(this);
  SetModalRunner(this);
}

SimApplication::~SimApplication() {
  SetModalRunner(nullptr);
  SetApplication(nullptr);
}

std::unique_ptr<Window> SimApplication::CreateSaverWindow() {
  return std::make_unique<SimWindow>(screen_.Width, screen_.Height);
}

std::unique_ptr<Window> SimApplication::CreatePreviewWindow(std::uint64_t) {
  return std::make_unique<SimWindow>(kPreviewSize.Width, kPreviewSize.Height);
}

void SimApplication::ShowException(const std::exception& e) {
  Application::ShowException(e);
  shownErrors_.emplace_back(e.what());
  Trace("error", {{"message", e.what()}});
}

TModalResult SimApplication::RunModal(TForm& form) {
  if (OnModal) OnModal(form);
  TModalResult result = form.ModalResult();
  return result == TModalResult::mrNone ? TModalResult::mrCancel : result;
}

}  // namespace platform::sim
