#pragma once
// The application object: the main loop, the title, the standard exception handler, and the
// factory of windows. A backend installs one with SetApplication before any form exists.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/lifetoken.h"
#include "platform/mainloop.h"
#include "platform/window.h"

namespace platform {

class Application {
public:
  virtual ~Application() = default;

  virtual MainLoop& Loop() = 0;

  // The caption of message boxes: the program file's name before its first dot, the letters
  // after the first one in lower case.
  const std::string& Title() const { return title_; }
  void SetTitleFromPath(const std::string& programPath);

  // The standard handler: shows the message followed by "." (a message box in the real program;
  // "<title>: <message>." on standard error in headless runs).
  virtual void ShowException(const std::exception& e);

  // The answer to a password change (/a): a saver keeps no password of its own; this system's
  // screen locking protects the session. By default the standard handler shows it.
  virtual void ShowPasswordChangeNotice();

  // A step of the run's start failed (its window, its folder, its package): the standard
  // handler shows why. A run inside a host's window shows it in that window instead, where it
  // stays until the host ends the run.
  virtual void ShowStartFailure(const std::exception& e) { ShowException(e); }

  // The full-screen saver window (at the screen's size, or the host's window), and the
  // preview window inside a host window given by number.
  virtual std::unique_ptr<Window> CreateSaverWindow() = 0;
  virtual std::unique_ptr<Window> CreatePreviewWindow(std::uint64_t hostWindow) = 0;

  // Ends the run: the loop stops after the handler that calls it.
  virtual void Terminate() { Loop().Quit(); }

  // The display's palette size: -1 for true colour, else the number of palette colours.
  virtual int DisplayColors() const;

  // Threads for platform::Workers: one a core; none in deterministic runs.
  virtual int WorkerThreads() const;

private:
  std::string title_ = "Saverengine";
};

// The installed application. Throws base::EInvalidOperation when none is installed.
Application& App();
void SetApplication(Application* app);

// The run is to end (a termination signal came): work that holds the main loop up for long, such
// as a picture's decode, watches this and stops, so the loop reaches the ending at once. Safe to
// call from a signal handler; never lowered again.
void RequestEnd();
bool EndRequested();

// Runs a handler the way event handlers run: an exception that escapes it is shown by the
// standard handler and the program goes on. Once the run is ending, what failed was cut short by
// the ending, and nothing is shown.
void RunHandler(const std::function<void()>& handler);
// The same on behalf of the object holding the token. False when the handler destroyed that
// object: the caller must then return without touching it.
bool RunHandlerFor(const base::TLifeToken& token, const std::function<void()>& handler);

// "Saver.x.scr" -> "Saver"; "/usr/bin/MYSAVER" -> "Mysaver".
std::string ApplicationTitle(const std::string& programPath);

// Messages carry texts from content packages and file names; a control character (an escape
// sequence, a line break) reaching a terminal could rewrite what it shows, so each becomes '?'.
std::string PrintableLine(std::string text);
// "<title>: <message>." on standard error, printable.
void PrintError(const std::string& title, const std::exception& e);

}  // namespace platform
