#include "saver/music_turn.h"

#include "base/exceptions.h"

namespace saver {
namespace {

constexpr const char* kMusicLockName = "music";

}  // namespace

bool TMusicTurn::Take() {
  if (!Plays()) return false;
  if (showing_ == platform::TShowing::Screen || lock_) return true;
  std::unique_ptr<platform::TMutexHandle> lock;
  try {
    lock = platform::CreateNamedMutex(kMusicLockName);
  } catch (const base::EFOpenError&) {
    return true;  // no lock to share: this run plays, as it would alone
  }
  if (!lock->Owned()) return false;
  lock_ = std::move(lock);
  return true;
}

}  // namespace saver
