#pragma once
// The framework's general settings: how sensitive a full-screen saver is to mouse movement,
// and the password delay (kept for the dialog; passwords do not exist on this platform). They
// are the user's, shared by every saver: the preferences store keeps them under one key.
#include "base/component.h"

namespace framework {

// The mouse-sensitivity choices, in the order the general-settings page lists them.
enum class TMouseSensitivity { High, Normal, Low, IgnoreMouseMovement };

class TScrSettings : public base::TComponent {
public:
  explicit TScrSettings(base::TComponent* owner) : base::TComponent(owner) {}

  int MouseThresholdIndex = static_cast<int>(TMouseSensitivity::Normal);
  int PasswordDelay = 100;
  bool DisableActiveConfig = true;

  // Reads the stored settings; a missing or damaged value keeps its default.
  void Load();
  // Writes MouseThresholdIndex and PasswordDelay to the store. Raises ERegistryException.
  void Store() const;

  // The distance in device pixels, from the first mouse position, beyond which movement ends
  // the saver; negative when movement never does. An index out of range counts as Normal.
  int MovementThreshold() const;
};

}  // namespace framework
