#pragma once
// The application of deterministic runs: a virtual-clock loop, off-screen windows, and the
// standard handler writing "<title>: <message>." to standard error and an "error" trace event.
// It installs itself for its lifetime.
#include <functional>
#include <string>
#include <vector>

#include "backends/sim/sim_window.h"
#include "backends/sim/virtual_loop.h"
#include "components/modal.h"
#include "platform/application.h"

namespace platform::sim {

struct TScreenSize {
  int Width = 1024;
  int Height = 768;
};

// The preview window's size: the host's area is not known in a simulated run.
inline constexpr TScreenSize kPreviewSize{152, 112};

class SimApplication : public Application, public components::ModalRunner {
public:
  explicit SimApplication(TScreenSize screen = {});
  ~SimApplication() override;
  SimApplication(const SimApplication&) = delete;
  SimApplication& operator=(const SimApplication&) = delete;

  MainLoop& Loop() override { return clock_; }
  VirtualLoop& Clock() { return clock_; }
  TScreenSize Screen() const { return screen_; }

  // Full-screen windows at the screen's size; preview windows at kPreviewSize.
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;

  void ShowException(const std::exception& e) override;
  // Every message shown so far, without the final ".".
  const std::vector<std::string>& ShownErrors() const { return shownErrors_; }

  int DisplayColors() const override { return displayColors_; }
  void SetDisplayColors(int colors) { displayColors_ = colors; }

  // Background work runs where it is submitted, so runs repeat exactly.
  int WorkerThreads() const override { return 0; }

  // A test's stand-in for the user of a modal dialog: it acts on the form's controls, and the
  // run returns the form's modal result then (mrCancel when none was set). Without one the
  // dialog ends at once with mrCancel.
  std::function<void(components::TForm& form)> OnModal;
  components::TModalResult RunModal(components::TForm& form) override;

private:
  VirtualLoop clock_;
  TScreenSize screen_;
  int displayColors_;
  std::vector<std::string> shownErrors_;
};

}  // namespace platform::sim
