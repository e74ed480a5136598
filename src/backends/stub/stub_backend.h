/*
 * Declares services that satisfy the platform interfaces without doing work. The application owns
 * its loop and hands out inert windows, while opening a media device throws.
 */
#pragma once
// The inert backend's application, loop and media devices (stub_backend.cpp).
#include "platform/application.h"
#include "platform/media.h"

namespace platform::stub {

class StubLoop : public MainLoop {
public:
  Millis Now() const override;
  void Post(std::function<void()> call) override;
  std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority, std::function<void()> handler) override;
  void Run() override;
  void Quit() override;
};

// Only the loop and the two window factories are overridden; other behaviour comes from
// Application.
class StubApplication : public Application {
public:
  MainLoop& Loop() override { return loop_; }
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;

private:
  StubLoop loop_;
};

class StubMediaDevices : public MediaDevices {
public:
  std::unique_ptr<MediaDevice> Open(TMPDeviceTypes type, const std::string& path) override;
};

}  // namespace platform::stub
