/*
 * Builds named mutexes from flock on files in the user's runtime directory, so processes using one
 * name meet at one file. Creating makes the file if needed and tries the lock once, while opening
 * probes whether another opener holds it. The lock lives with the handle's descriptor, so the
 * handle must be kept for as long as the mutex is to be held.
 */
#include "platform/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "backends/posix/exit_cleanup.h"
#include "base/exceptions.h"
#include "backends/posix/runtime_dir.h"

namespace platform {
namespace {

int ownedLocks = 0;

class LockFileHandle : public TMutexHandle {
public:
  LockFileHandle(int fd, bool owned) : fd_(fd), owned_(owned) { ownedLocks += owned; }
  ~LockFileHandle() override {
    Release();
    ::close(fd_);
  }
  LockFileHandle(const LockFileHandle&) = delete;
  LockFileHandle& operator=(const LockFileHandle&) = delete;

  bool Owned() const override { return owned_; }
  void Release() override {
    // The destructor calls this again after an explicit release; the flag keeps ownedLocks from
    // being decremented twice.
    if (!owned_) return;
    ::flock(fd_, LOCK_UN);
    owned_ = false;
    --ownedLocks;
  }

private:
  int fd_;
  bool owned_;
};

// SystemDir would not do here: a private run folder redirects it, and other processes would then
// not find the same file.
std::string LockPath(const std::string& name) { return posix::UserRuntimeDir() + "/" + name; }

// CLOEXEC keeps child processes from inheriting the lock; NOFOLLOW keeps a planted symlink from
// redirecting the open.
int OpenLockFile(const std::string& name) {
  const std::string path = LockPath(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw base::EFOpenError(base::Format(base::msg::FOpen, path));
  return fd;
}

bool TryLock(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

std::unique_ptr<TMutexHandle> OpenNamedMutex(const std::string& name) {
  std::string path;
  try {
    path = LockPath(name);
  } catch (const base::Exception&) {
    return nullptr;  // no usable runtime directory: CreateNamedMutex reports it
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  // Getting the lock proves that nobody held it, so the mutex counts as absent even though its
  // file exists.
  if (TryLock(fd)) {
    ::close(fd);  // closing drops the probe's own lock
    return nullptr;
  }
  return std::make_unique<LockFileHandle>(fd, false);
}

std::unique_ptr<TMutexHandle> CreateNamedMutex(const std::string& name) {
  int fd = OpenLockFile(name);
  return std::make_unique<LockFileHandle>(fd, TryLock(fd));
}

bool posix::HoldsANamedMutex() { return ownedLocks > 0; }

void ReleaseMutex(TMutexHandle* handle) {
  if (handle) handle->Release();
}

}  // namespace platform
