#pragma once
// The application of deterministic runs: a virtual-clock loop, off-screen windows, and the
// standard handler writing "<title>: <message>." to standard error and an "error" trace event.
#include <string>
#include <vector>

#include "platform/headless_app.h"
#include "platform/sim/sim_window.h"
#include "platform/sim/virtual_loop.h"

namespace platform::sim {

struct TScreenSize {
  int Width = 1024;
  int Height = 768;
};

// The preview window's size: the host's area is not known in a simulated run.
inline constexpr TScreenSize kPreviewSize{152, 112};

class SimApplication : public HeadlessApplication {
public:
  explicit SimApplication(TScreenSize screen = {});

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

private:
  VirtualLoop& clock_;
  TScreenSize screen_;
  int displayColors_;
  std::vector<std::string> shownErrors_;
};

}  // namespace platform::sim
