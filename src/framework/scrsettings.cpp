#include "framework/scrsettings.h"

#include <array>

#include "base/exceptions.h"
#include "package/registry.h"

namespace framework {
namespace {

constexpr const char* kKey = "\\Control Panel\\Screen Saver";

void ReadInto(const package::TRegistry& store, const char* name, int& value) {
  try {
    value = store.ReadInteger(name);
  } catch (const base::Exception&) {
  }
}

}  // namespace

void TScrSettings::Load() {
  package::TRegistry store;
  try {
    if (!store.OpenKey(kKey, false)) return;
  } catch (const base::Exception&) {
    return;  // an unusable store: the defaults serve
  }
  ReadInto(store, "MouseThresholdIndex", MouseThresholdIndex);
  ReadInto(store, "PasswordDelay", PasswordDelay);
}

void TScrSettings::Store() const {
  package::TRegistry store;
  if (!store.OpenKey(kKey, true))
    throw base::ERegistryException(base::Format(base::msg::RegSetData, "MouseThresholdIndex"));
  store.WriteInteger("MouseThresholdIndex", MouseThresholdIndex);
  store.WriteInteger("PasswordDelay", PasswordDelay);
}

int TScrSettings::MovementThreshold() const {
  // A few pixels by default: a bumped desk should not end the saver, a moved mouse should.
  constexpr std::array<int, 4> kPixels = {2, 6, 24, -1};
  if (MouseThresholdIndex < 0 || MouseThresholdIndex >= int(kPixels.size()))
    return kPixels[static_cast<int>(TMouseSensitivity::Normal)];
  return kPixels[std::size_t(MouseThresholdIndex)];
}

}  // namespace framework
