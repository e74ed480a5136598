/*
 * Ties the simulated application to its lifetime: construction registers it as application and
 * modal runner, destruction clears both, so two instances must not overlap. Errors pass through
 * the base handler, the list of shown messages and the trace.
 */
#include "backends/sim/sim_application.h"

#include "platform/trace.h"

namespace platform::sim {

SimApplication::SimApplication(TScreenSize screen)
    : screen_(screen), displayColors_(Application::DisplayColors()) {
  SetApplication(this);
  components::SetModalRunner(this);
}

SimApplication::~SimApplication() {
  components::SetModalRunner(nullptr);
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

components::TModalResult SimApplication::RunModal(components::TForm& form) {
  if (OnModal) OnModal(form);
  components::TModalResult result = form.ModalResult();
  // The result is read after OnModal has acted; a form left at mrNone counts as cancelled.
  return result == components::TModalResult::mrNone ? components::TModalResult::mrCancel : result;
}

}  // namespace platform::sim
