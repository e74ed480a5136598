/*
 * Fills in an unreachable session bus address when the environment has none or an empty one.
 */
#include "backends/posix/session_bus.h"

#include <cstdlib>

namespace platform::posix {

void KeepFromLaunchingASessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

}  // namespace platform::posix
