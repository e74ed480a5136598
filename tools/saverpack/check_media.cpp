/*
 * Tries one media item by writing its bytes to a file in a fresh temporary folder and having the
 * engine's media code check that file. A failure raised as an exception comes back as a sentence,
 * and an empty string means nothing was raised. The folder object outlives the check and takes the
 * copy away on each way out of the try block.
 */
#include "check_media.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "backends/media/clip_check.h"
#include "backends/media/av_decoders.h"
#include "base/exceptions.h"

namespace saverpack {
namespace {

// A private folder for the item's copy, removed with everything in it.
class TScratchFolder {
public:
  TScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/saverpack-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real folder name only
    // after this call.
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder to try it in: " + std::string(std::strerror(errno)));
    path_ = pattern;
  }
  ~TScratchFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

}  // namespace

std::string MediaProblem(const std::string& extension, const std::string& bytes) {
  platform::media::QuietDecodingLibrary();
  try {
    const TScratchFolder folder;
    const std::string copy = folder.Path() + "/temp." + extension;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // CheckClip opens it.
    std::ofstream(copy, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    try {
      platform::media::CheckClip(copy);
    } catch (const base::Exception& e) {
      // The device's message names the copy; the finding names the item already.
      const std::string message = e.what();
      const std::size_t at = message.find(copy + ": ");
      // Skips the path and the two characters of ": " after it; a message without the path is kept
      // whole.
      const std::string why = at == std::string::npos ? message : message.substr(at + copy.size() + 2);
      return (message.rfind("Cannot play", 0) == 0 ? "the saver stops playing it early: " : "the saver cannot play it: ") +
             why;
    }
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace saverpack
