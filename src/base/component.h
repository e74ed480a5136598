#pragma once
// Component ownership: a component created with an owner is destroyed by it, after the owner's
// own destructor body has run, children in reverse order of creation. Before any of them goes,
// each is told it is about to (Destroying, in the same order), while all are still whole. A
// child destroyed earlier leaves its owner's list. This is the one place that holds owning raw
// pointers.
#include <functional>
#include <vector>

namespace base {

class TObject {
public:
  virtual ~TObject() = default;
};

// An event handler; the sender is the object that raised it.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }

  // Destroys the owned components now (the owner's destructor would otherwise do it later).
  void DestroyComponents();

protected:
  // The destruction hook: the owner calls it once on each component it is about to destroy.
  virtual void Destroying() {}

private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace base
