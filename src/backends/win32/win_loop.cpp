/*
 * Runs the thread's message queue and delivers posted calls and one-shot timers through one
 * window. Post may come from another thread, as a mutex guards its queue; timers_ and quit_ have
 * no lock and belong to the loop's thread. RunUntil can nest, as it does for a modal dialog, and
 * quit_ ends each nested run until Run clears it.
 */
#include "backends/win32/win_loop.h"

#include <algorithm>
#include <chrono>

#include "base/exceptions.h"
#include "platform/application.h"

namespace platform::win32 {
namespace {

constexpr UINT kPostedMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"SaverEngineLoop";

// The steady clock does not follow changes of the system time, so deadlines keep their distance.
Millis SteadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class MessagePacer : public Pacer {
public:
  MessagePacer(WinLoop& loop, std::function<void()> handler)
      : loop_(loop), handler_(std::move(handler)) {}
  ~MessagePacer() override { Disarm(); }

  void Arm(Millis deadline) override {
    Disarm();
    // A deadline of 1500 at Now() 1480 gives a delay of 20; one already past gives a negative
    // delay, which StartTimer raises to its minimum.
    timer_ = loop_.StartTimer(deadline - loop_.Now(), [this] {
      // RunTimer has already removed this timer, so its id is forgotten before the handler runs,
      // which may arm the pacer again.
      timer_ = 0;
      RunHandler(handler_);
    });
  }
  void Disarm() override {
    if (timer_) loop_.StopTimer(timer_);
    timer_ = 0;
  }

private:
  WinLoop& loop_;
  std::function<void()> handler_;
  UINT_PTR timer_ = 0;
};

}  // namespace

WinLoop::WinLoop() : epoch_(SteadyMillis()) {
  window_ = CreateMessageWindow(kClassName, WindowProc, this);
  if (!window_) throw base::Exception("Cannot create the main loop's window");
}

WinLoop::~WinLoop() { DestroyWindow(window_); }

Millis WinLoop::Now() const { return SteadyMillis() - epoch_; }

void WinLoop::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
  }
  // One message goes out per call and RunPosted takes one call per message, so calls run in the
  // order they were queued.
  PostMessageW(window_, kPostedMessage, 0, 0);
}

std::unique_ptr<Pacer> WinLoop::CreatePacer(PacerKind kind, ThreadPriority priority,
                                            std::function<void()> handler) {
  if (kind == PacerKind::Worker) return pacers_.CreatePacer(priority, std::move(handler));
  return std::make_unique<MessagePacer>(*this, std::move(handler));
}

void WinLoop::Run() {
  RunUntil(nullptr);
  // Cleared here and not in RunUntil, so that a Quit during a nested run also ends this outer one.
  quit_ = false;
}

void WinLoop::Quit() {
  quit_ = true;
  // The flag alone does not wake a waiting GetMessageW; an empty message does.
  PostMessageW(window_, WM_NULL, 0, 0);
}

bool WinLoop::RunUntil(const std::function<bool()>& condition) {
  MSG message;
  while (!quit_ && !(condition && condition())) {
    // Zero means WM_QUIT and -1 an error; both end the run as Quit does.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit_ = true;
      break;
    }
    // Dialog navigation (Tab, mnemonics, Return, Escape) for the dialog that has the message.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // The WS_EX_CONTROLPARENT style, which WinDialog gives its window, marks a root window as a
    // dialog here.
    if (root && (GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
        IsDialogMessageW(root, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return !quit_;
}

UINT_PTR WinLoop::StartTimer(Millis delay, std::function<void()> handler) {
  const UINT_PTR id = nextTimer_++;
  timers_.emplace(id, std::move(handler));
  // The clamp comes before the cast to UINT: -5 becomes USER_TIMER_MINIMUM instead of a huge
  // unsigned delay, and 3000000000 becomes 2147483647.
  SetTimer(window_, id, UINT(std::clamp<Millis>(delay, USER_TIMER_MINIMUM, 0x7fffffff)), nullptr);
  return id;
}

void WinLoop::StopTimer(UINT_PTR id) {
  KillTimer(window_, id);
  timers_.erase(id);
}

// A WM_TIMER already queued when its timer stopped finds no handler.
void WinLoop::RunTimer(UINT_PTR id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // SetTimer timers repeat, so this one is stopped before its handler runs, even if the handler
  // starts a nested loop. StopTimer erases the map entry, so the handler is moved out first.
  std::function<void()> handler = std::move(it->second);
  StopTimer(id);
  handler();
}

void WinLoop::RunPosted() {
  std::function<void()> call;
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return;
    call = std::move(posted_.front());
    posted_.pop_front();
  }
  // Runs after the lock is released, so the call may itself use Post without a deadlock.
  RunHandler(call);
}

LRESULT CALLBACK WinLoop::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* loop = reinterpret_cast<WinLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (loop && message == kPostedMessage) {
    loop->RunPosted();
    return 0;
  }
  if (loop && message == WM_TIMER) {
    loop->RunTimer(w);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace platform::win32
