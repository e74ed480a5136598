/*
 * Moves the general settings between their fields and one key of the preferences store, and turns
 * the sensitivity index into a pixel distance. Load is forgiving: whatever cannot be read leaves
 * its field alone. Store lets errors out to the caller. Range checks on the sensitivity index
 * happen on use, in Sensitivity, not on loading.
 */
#include "framework/scrsettings.h"

#include "base/exceptions.h"
#include "package/registry.h"

namespace framework {
namespace {

using components::TCornerAction;

constexpr const char* kKey = "\\Control Panel\\Screen Saver";

// In the order of the Corners array, which is indexed by TScreenCorner; Load and Store both pair
// name and corner by position, so a reordering would swap stored corners.
constexpr std::array<const char*, 4> kCornerNames = {"CornerTopLeft", "CornerTopRight",
                                                     "CornerBottomRight", "CornerBottomLeft"};

// Each value has its own try, so one damaged entry does not stop the rest from loading. When
// ReadInteger throws, read is not called and the target keeps its value.
template <class Read>
void ReadInto(const package::TRegistry& store, const char* name, Read read) {
  try {
    read(store.ReadInteger(name));
  } catch (const base::Exception&) {
  }
}

void ReadInto(const package::TRegistry& store, const char* name, int& value) {
  ReadInto(store, name, [&](int stored) { value = stored; });
}

void ReadInto(const package::TRegistry& store, const char* name, bool& value) {
  ReadInto(store, name, [&](int stored) { value = stored != 0; });
}

void ReadInto(const package::TRegistry& store, const char* name, TCornerAction& value) {
  ReadInto(store, name, [&](int stored) {
    // Checked before the cast, so Corners never takes a number from the store that is outside the
    // enumeration's range.
    if (stored >= int(TCornerAction::caNone) && stored <= int(TCornerAction::caNever))
      value = TCornerAction(stored);
  });
}

}  // namespace

void TScrSettings::Load() {
  package::TRegistry store;
  try {
    if (!store.OpenKey(kKey, false)) return;
  } catch (const base::Exception&) {
    return;  // an unusable store: the defaults serve
  }
  ReadInto(store, "MouseThreshold", MouseThreshold);
  ReadInto(store, "MouseThresholdIndex", MouseThresholdIndex);
  ReadInto(store, "PasswordDelay", PasswordDelay);
  ReadInto(store, "DisableActiveConfig", DisableActiveConfig);
  for (std::size_t i = 0; i < Corners.size(); ++i) ReadInto(store, kCornerNames[i], Corners[i]);
}

void TScrSettings::Store() const {
  package::TRegistry store;
  if (!store.OpenKey(kKey, true))
    throw base::ERegistryException(base::Format(base::msg::RegSetData, "MouseThreshold"));
  store.WriteInteger("MouseThreshold", MouseThreshold);
  store.WriteInteger("MouseThresholdIndex", MouseThresholdIndex);
  store.WriteInteger("PasswordDelay", PasswordDelay);
  store.WriteBool("DisableActiveConfig", DisableActiveConfig);
  for (std::size_t i = 0; i < Corners.size(); ++i)
    store.WriteInteger(kCornerNames[i], static_cast<int>(Corners[i]));
  store.CloseKey();
}

TMouseSensitivity TScrSettings::Sensitivity() const {
  // The index comes unchecked from the store. An index of 7 gives Normal, so MovementThreshold can
  // use the result as an array index.
  if (MouseThresholdIndex < int(TMouseSensitivity::High) ||
      MouseThresholdIndex > int(TMouseSensitivity::IgnoreMouseMovement))
    return TMouseSensitivity::Normal;
  return TMouseSensitivity(MouseThresholdIndex);
}

int TScrSettings::MovementThreshold() const {
  // A few pixels by default: a bumped desk should not end the saver, a moved mouse should.
  constexpr std::array<int, 4> kPixels = {2, 6, 24, -1};
  // The entries follow the order of TMouseSensitivity: Low gives 24, and IgnoreMouseMovement gives
  // -1, which TMouseMoveWatch takes as never moved.
  return kPixels[std::size_t(Sensitivity())];
}

}  // namespace framework
