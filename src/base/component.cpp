#include "base/component.h"

#include <algorithm>

namespace base {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  // A hook may destroy a sibling: only those still owned are told.
  const std::vector<TComponent*> owned = components_;
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (std::find(components_.begin(), components_.end(), *it) != components_.end()) (*it)->Destroying();
  while (!components_.empty()) delete components_.back();
}

}  // namespace base
