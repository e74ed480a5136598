/*
 * Gives a Win32 handle a single owner: moving passes it on, and destroying or assigning over the
 * owner closes it.
 */
#pragma once
// A kernel object handle that closes itself.
#include "backends/win32/win32.h"

namespace platform::win32 {

class Handle {
public:
  Handle() = default;
  // CreateFileW fails with INVALID_HANDLE_VALUE, many other calls with null; storing both as null
  // leaves one test for Valid and Close.
  explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : h_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      h_ = other.Release();
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool Valid() const { return h_ != nullptr; }
  HANDLE Get() const { return h_; }
  HANDLE Release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }

private:
  void Close() {
    if (h_) CloseHandle(h_);
    h_ = nullptr;
  }
  HANDLE h_ = nullptr;
};

}  // namespace platform::win32
