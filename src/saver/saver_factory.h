#pragma once
// How the program's run modes and the --render driver get the full-screen saver window without
// knowing its class.
#include <memory>

#include "base/component.h"
#include "framework/scrform.h"

std::unique_ptr<framework::TScrForm> CreateSaverForm(base::TComponent* owner);
