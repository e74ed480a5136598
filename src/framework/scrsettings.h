#pragma once
// The framework's general settings: how sensitive a full-screen saver is to mouse movement, the
// password delay, and the hot corners (the last two kept for the dialog: passwords belong to
// the desktop's locker and hot corners to the host screen-saver daemon on this platform). They
// are the user's, shared by every saver: the preferences store keeps them under one key.
#include <array>

#include "base/component.h"
#include "components/controls.h"

namespace framework {

// The mouse-sensitivity choices, in the order the general-settings page lists them.
enum class TMouseSensitivity { High, Normal, Low, IgnoreMouseMovement };

class TScrSettings : public base::TComponent {
public:
  explicit TScrSettings(base::TComponent* owner) : base::TComponent(owner) {}

  // Stored with the others; the distance a saver uses follows MouseThresholdIndex
  // (MovementThreshold).
  int MouseThreshold = 100;
  int MouseThresholdIndex = static_cast<int>(TMouseSensitivity::Normal);
  // Seconds.
  int PasswordDelay = 100;
  bool DisableActiveConfig = true;
  // Indexed by components::TScreenCorner.
  std::array<components::TCornerAction, 4> Corners{};

  // Reads the stored settings; a missing or damaged value (another type, a corner action
  // that does not exist) keeps what the setting holds.
  void Load();
  // Writes all of them to the store. Raises ERegistryException.
  void Store() const;

  // MouseThresholdIndex as a choice; an index out of range counts as Normal.
  TMouseSensitivity Sensitivity() const;
  // The distance in device pixels, from the first mouse position, beyond which movement ends
  // the saver; negative when movement never does.
  int MovementThreshold() const;
};

}  // namespace framework
