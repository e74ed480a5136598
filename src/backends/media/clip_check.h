#pragma once
// A clip checked as the saver's devices would play it, for the saver maker: opened with the
// device its extension chooses and decoded to its end under the same limits, so what a device
// would refuse at open or stop at while playing is known before a saver is built.
#include <string>

namespace platform::media {

// Raises EMCIDeviceError with the device's message when a device would refuse the file or end
// it early. MIDI files are read, not synthesized.
void CheckClip(const std::string& path);

}  // namespace platform::media
