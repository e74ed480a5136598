/*
 * Holds the process-wide application pointer and the flag that asks the run to end, and runs event
 * handlers under a guard built on both. An exception that escapes a handler goes to the installed
 * application's ShowException, which by default prints one line to standard error. SetApplication
 * has to come before the first handler that may fail, because reporting goes through App(), which
 * throws when nothing is installed.
 */
#include "platform/application.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/exceptions.h"
#include "platform/files.h"
#include "platform/workers.h"

namespace platform {
namespace {
Application* current = nullptr;
std::atomic<bool> endRequested{false};
// An atomic built on a lock could deadlock if the signal interrupted the thread holding that lock.
static_assert(std::atomic<bool>::is_always_lock_free, "set inside a signal handler");
}  // namespace

std::string PrintableLine(std::string text) {
  // The cast keeps bytes from 0x80 up, such as UTF-8 sequences, from comparing as negative and
  // turning into '?'.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

void PrintError(const std::string& title, const std::exception& e) {
  // The newline is added after the filtering, which would otherwise replace it.
  std::fputs((PrintableLine(title + ": " + e.what() + ".") + "\n").c_str(), stderr);
}

Application& App() {
  if (!current) throw base::EInvalidOperation("no application installed");
  return *current;
}

void SetApplication(Application* app) { current = app; }

std::string ApplicationTitle(const std::string& programPath) {
  // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
  std::string name = programPath.substr(programPath.find_last_of(platform::kPathSeparators) + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

void Application::SetTitleFromPath(const std::string& programPath) { title_ = ApplicationTitle(programPath); }

void Application::ShowException(const std::exception& e) {
  PrintError(Title(), e);
}

void Application::ShowPasswordChangeNotice() {
  ShowException(base::Exception("Screen-saver passwords are not available on this system; the "
                                "screen locker of the desktop protects the session"));
}

// SCREENSAVER_DISPLAY_COLORS=256 (or fewer) stands for a palette display; anything else is
// true colour.
int Application::DisplayColors() const {
  const char* text = std::getenv("SCREENSAVER_DISPLAY_COLORS");
  const int colors = text ? std::atoi(text) : 0;
  // Unset, non-numeric and out-of-range values all give -1: "256" yields 256, "1" yields -1.
  return colors >= 2 && colors <= 256 ? colors : -1;
}

int Application::WorkerThreads() const { return WorkerThreadsForThisMachine(); }

void RequestEnd() { endRequested.store(true, std::memory_order_relaxed); }
bool EndRequested() { return endRequested.load(std::memory_order_relaxed); }

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (!EndRequested()) App().ShowException(e);
  }
}

bool RunHandlerFor(const base::TLifeToken& token, const std::function<void()>& handler) {
  // The watch is taken first because the handler may destroy the token's owner.
  const base::TLifeWatch watch = token.Watch();
  RunHandler(handler);
  return watch.Alive();
}

}  // namespace platform
