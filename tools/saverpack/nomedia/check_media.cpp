// Without the decoding library MIDI files are read as the saver reads them; wave and video
// files are left to the system's own players, which this program cannot try.
#include "saverpack/check_media.h"

#include <vector>

#include "backends/media/midi_file.h"
#include "base/exceptions.h"

namespace saverpack {

TClipCheck CheckClipBytes(const std::string& extension, const std::string& bytes) {
  if (extension == "wav" || extension == "avi")
    return {false, "this saverpack is built without the decoding library and cannot play wave or video files"};
  const std::string name = "temp." + extension;
  try {
    platform::media::ReadMidi(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name);
  } catch (const base::Exception& e) {
    // The message names the copy; the finding names the item already.
    const std::string message = e.what();
    const std::size_t at = message.find(name + ": ");
    return {true, "the saver cannot play it: " + (at == std::string::npos ? message : message.substr(at + name.size() + 2))};
  }
  return {};
}

}  // namespace saverpack
