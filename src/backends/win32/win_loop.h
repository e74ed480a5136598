#pragma once
// The main loop on the thread's message queue: posted calls travel as a message to a
// message-only window (so they also run inside message boxes and dialogs), message pacers are
// SetTimer timers of that window, worker pacers share the loop's pacing thread.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "backends/win32/win32.h"
#include "platform/mainloop.h"
#include "platform/pacer_thread.h"

namespace platform::win32 {

class WinLoop : public MainLoop {
public:
  WinLoop();
  ~WinLoop() override;
  WinLoop(const WinLoop&) = delete;
  WinLoop& operator=(const WinLoop&) = delete;

  Millis Now() const override;
  void Post(std::function<void()> call) override;
  std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority,
                                     std::function<void()> handler) override;
  void Run() override;
  void Quit() override;

  // Runs the messages of the thread until the condition holds (tested after each) or Quit;
  // modal dialogs run in it. Returns false on Quit.
  bool RunUntil(const std::function<bool()>& condition);

  // A window-message timer: the handler runs once, the given milliseconds from now.
  UINT_PTR StartTimer(Millis delay, std::function<void()> handler);
  void StopTimer(UINT_PTR id);

private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  void RunPosted();
  void RunTimer(UINT_PTR id);

  HWND window_ = nullptr;
  const Millis epoch_;
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR nextTimer_ = 1;
  bool quit_ = false;
  PacerThread pacers_{*this};
};

}  // namespace platform::win32
