/*
 * Tries out a clip held in memory by writing it to a scratch folder and running the media
 * backend's check on that copy. A failure comes back as a worded reason, not as an exception.
 */
#include "saverpack/check_media.h"

#include <fstream>

#include "backends/media/clip_check.h"
#include "backends/media/av_decoders.h"
#include "base/exceptions.h"
#include "saverpack/posix/scratch_folder.h"

namespace saverpack {
TClipCheck CheckClipBytes(const std::string& extension, const std::string& bytes) {
  platform::media::QuietDecodingLibrary();
  try {
    const TScratchFolder folder("to try it in");
    const std::string copy = folder.Path() + "/temp." + extension;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the check opens the copy.
    std::ofstream(copy, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    try {
      platform::media::CheckClip(copy);
    } catch (const base::Exception& e) {
      // The device's message names the copy; the finding names the item already.
      const std::string message = e.what();
      // Cuts the message after the copy's path and the two characters ": ", leaving only the
      // reason.
      const std::size_t at = message.find(copy + ": ");
      const std::string why = at == std::string::npos ? message : message.substr(at + copy.size() + 2);
      return {true, (message.rfind("Cannot play", 0) == 0 ? "the saver stops playing it early: " : "the saver cannot play it: ") +
                        why};
    }
  } catch (const std::runtime_error& e) {
    return {true, e.what()};
  }
  return {};
}

}  // namespace saverpack
