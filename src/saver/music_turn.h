#pragma once
// Whose turn it is to play the music. A host daemon may start several runs at once, one a
// monitor: they play one playlist, that of the run holding the per-user music lock, and one of
// the others takes the lock over when that run ends. A run in a host's preview plays none; the
// full-screen saver is the only run and always plays.
#include <memory>

#include "platform/mutex.h"
#include "platform/window.h"

namespace saver {

class TMusicTurn {
public:
  explicit TMusicTurn(platform::TShowing showing = platform::TShowing::Screen) : showing_(showing) {}

  // False for a preview, which never plays.
  bool Plays() const { return showing_ != platform::TShowing::HostPreview; }
  // Whether this run may play now; a run inside a host's window takes the lock when it is free
  // and keeps it to its end.
  bool Take();

private:
  platform::TShowing showing_;
  std::unique_ptr<platform::TMutexHandle> lock_;
};

// How often a run that waits for its turn asks again, in milliseconds.
inline constexpr int kMusicTurnPollMs = 1000;

}  // namespace saver
