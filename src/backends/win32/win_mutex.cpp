#include "backends/win32/win32.h"
#include "platform/mutex.h"

#include "backends/win32/win_handle.h"
#include "base/exceptions.h"

namespace platform {
namespace {

// The system drops the mutex when its owner exits or crashes, and the name goes with the last
// handle.
class NamedMutexHandle : public TMutexHandle {
public:
  NamedMutexHandle(win32::Handle handle, bool owned) : handle_(std::move(handle)), owned_(owned) {}

  bool Owned() const override { return owned_; }
  void Release() override {
    if (owned_) ::ReleaseMutex(handle_.Get());
    owned_ = false;
  }

private:
  win32::Handle handle_;
  bool owned_;
};

}  // namespace

std::unique_ptr<TMutexHandle> OpenNamedMutex(const std::string& name) {
  win32::Handle handle(OpenMutexW(SYNCHRONIZE, FALSE, win32::Widen(name).c_str()));
  if (!handle.Valid()) return nullptr;
  return std::make_unique<NamedMutexHandle>(std::move(handle), false);
}

std::unique_ptr<TMutexHandle> CreateNamedMutex(const std::string& name) {
  win32::Handle handle(CreateMutexW(nullptr, TRUE, win32::Widen(name).c_str()));
  if (!handle.Valid()) throw base::EFOpenError("Cannot create the mutex " + name);
  // An existing mutex is opened, not taken.
  const bool owned = GetLastError() != ERROR_ALREADY_EXISTS;
  return std::make_unique<NamedMutexHandle>(std::move(handle), owned);
}

void ReleaseMutex(TMutexHandle* handle) {
  if (handle) handle->Release();
}

}  // namespace platform
