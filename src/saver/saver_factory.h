#pragma once
// How the program's run modes and the --render driver get the full-screen saver window without
// knowing its class.
#include "base/component.h"
#include "framework/scrform.h"

// The saver window, owned by the owner.
framework::TScrForm& CreateSaverForm(base::TComponent& owner);
