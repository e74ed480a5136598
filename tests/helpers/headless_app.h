#pragma once
// An application without a screen: a main loop, the title and the standard handler, which
// writes "<title>: <message>." to standard error, over any main loop. It installs itself for its
// lifetime.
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

private:
  std::unique_ptr<MainLoop> loop_;
};

}  // namespace platform
