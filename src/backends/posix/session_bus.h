#pragma once
// The desktop's session bus, which the toolkit and the sound library look for.

namespace platform::posix {

// Without a session bus (no DBUS_SESSION_BUS_ADDRESS), the bus library would start one of its
// own on first use ("dbus-launch --autolaunch"), a daemon that outlives the run. An address
// that cannot be reached makes such a use fail at once instead. Called in main before any
// library starts.
void KeepFromLaunchingASessionBus();

}  // namespace platform::posix
