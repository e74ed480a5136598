#pragma once
// The application object of the real program.
#include <QApplication>

#include <memory>

#include "backends/qt/qt_backend.h"
#include "backends/qt/qt_host_message.h"
#include "backends/qt/qt_loop.h"
#include "backends/qt/qt_signals.h"
#include "components/modal.h"
#include "platform/application.h"

namespace platform::qt {

class QtApplication : public Application, public components::ModalRunner {
public:
  QtApplication(int& argc, char** argv, SaverPlacement placement);
  ~QtApplication() override;

  MainLoop& Loop() override { return loop_; }
  // A message box with the error icon; standard error where nobody could see a box (inside a
  // host daemon's window or a control panel's preview, or without a real screen).
  void ShowException(const std::exception& e) override;
  // Inside a host's window: standard error, and the message in the window until the host ends
  // the run (the run ends at once when the window is not there).
  void ShowStartFailure(const std::exception& e) override;
  // Ends the run, unless a run in a host's window shows why it could not start.
  void Terminate() override;
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;
  // A palette display's colour count (a screen of at most 8 bits), else -1.
  int DisplayColors() const override;
  // A modal dialog mirroring the form, scaled with the primary screen's resolution.
  components::TModalResult RunModal(components::TForm& form) override;

private:
  // Message boxes still open are closed: nobody has to answer them for the run to end.
  void EndRun();

  QApplication app_;
  QtLoop loop_;
  TerminationSignals signals_;
  SaverPlacement placement_;
  std::unique_ptr<QtHostMessage> hostMessage_;
  bool previewing_ = false;
  bool terminating_ = false;
};

}  // namespace platform::qt
