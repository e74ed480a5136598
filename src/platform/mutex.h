#pragma once
// A named, system-wide mutex that marks a running instance. It is a lock file of that name in
// the per-user runtime directory (files.h: SystemDir, never a run's private folder), held with
// an advisory lock for as long as its owner runs; the kernel drops the lock when the owner exits
// or crashes, so a stale file means nothing.
#include <memory>
#include <string>

namespace platform {

class TMutexHandle {
public:
  virtual ~TMutexHandle() = default;
  // Whether this handle holds the lock (a handle from OpenNamedMutex never does).
  virtual bool Owned() const = 0;
  // Gives up the lock; nothing happens when the handle does not hold it.
  virtual void Release() = 0;
};

// A handle when another process holds the mutex, else null. Never waits.
std::unique_ptr<TMutexHandle> OpenNamedMutex(const std::string& name);

// Takes the mutex and holds it. When another process took it first, the handle is not owned.
// Throws base::EFOpenError when the lock file cannot be opened.
std::unique_ptr<TMutexHandle> CreateNamedMutex(const std::string& name);

// Gives up the lock held through the handle; a null handle is ignored.
void ReleaseMutex(TMutexHandle* handle);

}  // namespace platform
