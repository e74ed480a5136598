/*
 * Checks the order in which owned components are told of their end and destroyed. Probes write to
 * a shared log from their destructors, and the tests compare the log with the expected sequence.
 */
#include "base/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Probe : base::TComponent {
  Probe(base::TComponent* owner, std::string name, std::vector<std::string>& log)
      : TComponent(owner), name(std::move(name)), log(log) {}
  // This body runs before the base destructor, which is why an owner's name comes ahead of its
  // children's.
  ~Probe() override { log.push_back(name); }
  std::string name;
  std::vector<std::string>& log;
};

TEST(TComponent, OwnerDestroysChildrenInReverseOrderAfterItsOwnBody) {
  std::vector<std::string> log;
  {
    Probe owner(nullptr, "owner", log);
    new Probe(&owner, "a", log);
    auto* b = new Probe(&owner, "b", log);
    new Probe(b, "b.child", log);
    new Probe(&owner, "c", log);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"owner", "c", "b", "b.child", "a"}));
}

TEST(TComponent, ChildDestroyedEarlyLeavesItsOwner) {
  std::vector<std::string> log;
  Probe owner(nullptr, "owner", log);
  auto* a = new Probe(&owner, "a", log);
  new Probe(&owner, "b", log);
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  // Only "b" is still owned here; the owner itself is alive when the log is compared, so its name
  // is absent.
  owner.DestroyComponents();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}


// Logs the hook too; its hook may destroy a sibling.
struct HookProbe : Probe {
  using Probe::Probe;
  base::TComponent* sibling = nullptr;
  void Destroying() override {
    log.push_back("destroying " + name);
    // Deleting null does nothing. The pointer is not cleared, so a second run of this hook would
    // delete the sibling twice.
    delete sibling;
  }
};

TEST(TComponent, OwnerRunsEachChildsHookOnceBeforeDestroyingAny) {
  std::vector<std::string> log;
  {
    Probe owner(nullptr, "owner", log);
    auto* a = new HookProbe(&owner, "a", log);
    auto* b = new HookProbe(&owner, "b", log);
    // This hook waits until b itself is destroyed, so "destroying b.child" comes after "b" in the
    // log.
    new HookProbe(b, "b.child", log);
    auto* c = new HookProbe(&owner, "c", log);
    c->sibling = a;
  }
  // c's hook destroys a before a's turn: a is not told any more.
  EXPECT_EQ(log, (std::vector<std::string>{"owner", "destroying c", "a", "destroying b", "c", "b", "destroying b.child",
                                           "b.child"}));
}

}  // namespace
