#pragma once
// Runs an event handler on behalf of an object that holds this watch as a member, and tells
// whether the handler destroyed that object meanwhile.
#include <functional>

#include "platform/application.h"

namespace components {

class TDestroyWatch {
public:
  TDestroyWatch() = default;
  TDestroyWatch(const TDestroyWatch&) = delete;
  TDestroyWatch& operator=(const TDestroyWatch&) = delete;
  ~TDestroyWatch() {
    if (destroyed_) *destroyed_ = true;
  }

  // Runs the handler as platform::RunHandler does. False when the owner is gone: the caller
  // must then return without touching it.
  bool RunHandler(const std::function<void()>& handler) {
    bool destroyed = false;
    destroyed_ = &destroyed;
    platform::RunHandler(handler);
    if (destroyed) return false;
    destroyed_ = nullptr;
    return true;
  }

private:
  bool* destroyed_ = nullptr;  // set while a handler runs
};

}  // namespace components
