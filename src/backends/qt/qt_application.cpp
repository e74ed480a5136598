#include "backends/qt/qt_application.h"

#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QScreen>

#include <cstdlib>

#include "backends/qt/qt_dialog.h"
#include "backends/qt/qt_window.h"
#include "backends/qt/qt_x11.h"
#include "base/exceptions.h"
#include "platform/changed_pixels.h"

namespace platform::qt {
namespace {

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The toolkit aborts the process when it finds no display; say so plainly instead.
void RequireDisplay() {
  if (HasEnv("QT_QPA_PLATFORM") || HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY")) return;
  throw base::Exception("No display to show the saver on (DISPLAY is not set)");
}

// A measuring build (SAVER_COUNT_CHANGED_PIXELS) counts what the saver window's frames truly
// change on the screen; other builds take the window as it is.
std::unique_ptr<Window> Counted(std::unique_ptr<Window> window) {
#ifdef SAVER_COUNT_CHANGED_PIXELS
  return std::make_unique<ChangeCountingWindow>(std::move(window));
#else
  return window;
#endif
}

int& CheckedArgc(int& argc) {
  RequireDisplay();
  return argc;
}

}  // namespace

QtApplication::QtApplication(int& argc, char** argv, SaverPlacement placement)
    : app_(CheckedArgc(argc), argv), signals_([this] { EndRun(); }), placement_(placement) {
  QApplication::setQuitOnLastWindowClosed(false);
  if (OnX11()) EndQuietlyWhenTheServerGoes();
  components::SetModalRunner(this);
}

QtApplication::~QtApplication() { components::SetModalRunner(nullptr); }

void QtApplication::ShowException(const std::exception& e) {
  if (placement_.kind != SaverPlacement::Kind::Screen || previewing_ || terminating_ ||
      QGuiApplication::platformName() == "offscreen") {
    Application::ShowException(e);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()),
                  QString::fromStdString(std::string(e.what()) + "."), QMessageBox::Ok);
  // Over the full-screen saver, which stays on top of other windows and gets the focus back
  // afterwards, so that a key ends it again.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  QPointer<QWindow> previous = QGuiApplication::focusWindow();
  box.exec();
  if (previous) previous->requestActivate();
}

void QtApplication::ShowStartFailure(const std::exception& e) {
  if (placement_.kind == SaverPlacement::Kind::Screen) {
    Application::ShowStartFailure(e);
    return;
  }
  Application::ShowException(e);
  const std::uint64_t host =
      placement_.kind == SaverPlacement::Kind::HostWindow ? placement_.window : X11RootWindow();
  try {
    hostMessage_ = std::make_unique<QtHostMessage>(
        host, QString::fromStdString(PrintableLine(Title() + ": " + e.what() + ".")),
        [this] { EndRun(); });
  } catch (const base::Exception&) {
    EndRun();  // no window to wait in; the message above says what is wrong
  }
}

void QtApplication::Terminate() {
  // The failure stays in the host's window until the host ends the run.
  if (!hostMessage_) EndRun();
}

void QtApplication::EndRun() {
  terminating_ = true;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget)) box->reject();
  Application::Terminate();
}

std::unique_ptr<Window> QtApplication::CreateSaverWindow() {
  switch (placement_.kind) {
    case SaverPlacement::Kind::Screen:
      return Counted(std::make_unique<QtSaverWindow>(std::nullopt));
    case SaverPlacement::Kind::HostWindow:
      return Counted(std::make_unique<QtSaverWindow>(placement_.window, true));
    case SaverPlacement::Kind::RootWindow:
      return Counted(std::make_unique<QtSaverWindow>(X11RootWindow()));
  }
  return nullptr;
}

std::unique_ptr<Window> QtApplication::CreatePreviewWindow(std::uint64_t hostWindow) {
  previewing_ = true;
  return std::make_unique<QtSaverWindow>(hostWindow);
}

int QtApplication::DisplayColors() const {
  int simulated = Application::DisplayColors();
  if (simulated != -1) return simulated;
  QScreen* screen = QGuiApplication::primaryScreen();
  int depth = screen ? screen->depth() : 32;
  return depth <= 8 ? 1 << depth : -1;
}

components::TModalResult QtApplication::RunModal(components::TForm& form) {
  QScreen* screen = QGuiApplication::primaryScreen();
  QtDialog dialog(form, DialogScale(screen ? screen->logicalDotsPerInch() : 96));
  return dialog.Run();
}

std::unique_ptr<Application> CreateApplication(int& argc, char** argv, SaverPlacement placement) {
  return std::make_unique<QtApplication>(argc, argv, placement);
}

}  // namespace platform::qt
