#pragma once
// An application without a screen: a main loop, the title and the standard handler, which
// writes "<title>: <message>." to standard error. Tests use it as it is; the simulated platform
// derives from it and adds its off-screen windows. It installs itself for its lifetime.
#include <functional>
#include <memory>

#include "platform/application.h"

namespace platform {

class HeadlessApplication : public Application {
public:
  explicit HeadlessApplication(std::unique_ptr<MainLoop> loop);
  ~HeadlessApplication() override;
  HeadlessApplication(const HeadlessApplication&) = delete;
  HeadlessApplication& operator=(const HeadlessApplication&) = delete;

  MainLoop& Loop() override { return *loop_; }

  // There is no screen: both raise an exception saying so.
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;

  // A test's stand-in for the user of a modal dialog: it acts on the form's controls, and the
  // run returns the form's modal result then (mrCancel when none was set). Without one the
  // dialog ends at once with mrCancel.
  std::function<void(TForm& form)> OnModal;
  TModalResult RunModal(TForm& form) override;

private:
  std::unique_ptr<MainLoop> loop_;
};

}  // namespace platform
