#pragma once
// What a callback that may outlive its object holds: an object keeps a TLifeToken as a member,
// and a callback carries a TLifeWatch from it, which tells whether the object is still there.
// Watches are read on the thread that destroys the object (the main thread).
#include <memory>

namespace base {

class TLifeWatch {
public:
  bool Alive() const { return !token_.expired(); }

private:
  friend class TLifeToken;
  explicit TLifeWatch(std::weak_ptr<const bool> token) : token_(std::move(token)) {}
  std::weak_ptr<const bool> token_;
};

class TLifeToken {
public:
  TLifeToken() = default;
  TLifeToken(const TLifeToken&) = delete;
  TLifeToken& operator=(const TLifeToken&) = delete;

  TLifeWatch Watch() const { return TLifeWatch(token_); }

private:
  std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

}  // namespace base
