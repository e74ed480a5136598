#pragma once
// The main thread's event loop. All program code runs on it; worker threads only pace ticks and
// hand them to it. Two kinds of implementation stand behind this interface: real ones (a plain
// C++ loop for tests, the Qt loop of the program) and the virtual-clock loop of deterministic
// runs, which turns every pacer into an event on its clock.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using Millis = std::int64_t;

// Worker pacers share a thread of their loop that waits for their deadlines and hands the calls
// due together to the main thread at once (one call outstanding per pacer at most). A message
// pacer is a timer of the main loop itself.
enum class PacerKind { Worker, Message };

// Thread priority relative to normal: -3 idle, -2 lowest, -1 lower, 0 normal, +1 higher,
// +2 highest, +3 time critical. A worker pacer's priority orders the calls due together (the
// highest first) and may raise, never lower, the priority of the shared thread.
using ThreadPriority = int;

// Calls its handler on the main thread once the loop's clock has reached the armed deadline
// (at once for a deadline already passed). Arming replaces an earlier arming; after Disarm (or
// destruction) no call reaches the handler, not even one that a worker had already handed over.
// Arm, Disarm and destruction happen on the main thread, also inside the handler; a pacer is
// destroyed before its loop.
class Pacer {
public:
  virtual ~Pacer() = default;
  virtual void Arm(Millis deadline) = 0;
  virtual void Disarm() = 0;
};

class MainLoop {
public:
  virtual ~MainLoop() = default;

  // Milliseconds of the loop's clock (monotonic; virtual in deterministic runs).
  virtual Millis Now() const = 0;
  // Queues a call to run on the main thread after the calls queued before it. Any thread.
  virtual void Post(std::function<void()> call) = 0;
  virtual std::unique_ptr<Pacer> CreatePacer(PacerKind kind, ThreadPriority priority,
                                             std::function<void()> handler) = 0;
  // Runs until Quit; Quit may be called from a handler.
  virtual void Run() = 0;
  virtual void Quit() = 0;
};

}  // namespace platform
