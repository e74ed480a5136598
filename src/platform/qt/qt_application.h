#pragma once
// The application object of the real program.
#include <QApplication>

#include "platform/application.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_loop.h"
#include "platform/qt/qt_signals.h"

namespace platform::qt {

class QtApplication : public Application {
public:
  QtApplication(int& argc, char** argv, SaverPlacement placement);

  MainLoop& Loop() override { return loop_; }
  // A message box with the error icon; standard error where nobody could see a box (inside a
  // host daemon's window, or without a real screen).
  void ShowException(const std::exception& e) override;
  std::unique_ptr<Window> CreateSaverWindow() override;
  std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) override;
  // A palette display's colour count (a screen of at most 8 bits), else -1.
  int DisplayColors() const override;
  // A modal dialog mirroring the form, scaled with the primary screen's resolution.
  TModalResult RunModal(TForm& form) override;

private:
  QApplication app_;
  QtLoop loop_;
  TerminationSignals signals_;
  SaverPlacement placement_;
};

}  // namespace platform::qt
