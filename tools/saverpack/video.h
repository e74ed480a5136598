#pragma once
// saverpack video: a saver as an MP4 file, for sharing it and for seeing it before running it.
// The package is read as the engine's --package reads it (the file's own program never runs),
// the saver runs on the simulated clock as --render runs it, a frame every 25 ms, and its music
// plays into the sound track as the run starts and ends each track.
#include <optional>
#include <ostream>
#include <string>

#include "platform/mainloop.h"

namespace saverpack {

// A video's side is at most this, and even (the picture format halves the colour planes).
inline constexpr int kMaxVideoSide = 4096;
// Without --seconds: one round of the slideshow, or this long when there is no round to show.
inline constexpr platform::Millis kVideoWithoutRound = 30000;
// A round that does not come back to its first picture ends the video here.
inline constexpr platform::Millis kLongestRound = 600000;

struct TVideoOptions {
  std::string Package;
  std::string Output;
  int Width = 1920, Height = 1080;
  std::optional<platform::Millis> Length;  // --seconds
  platform::Millis Start = 0;              // --start
};

// "1280x720": each side even, 2 to kMaxVideoSide. Raises EPackError.
void ParseVideoSize(const std::string& text, TVideoOptions& options);

// Makes the video; `progress` gets a line that updates itself when `terminal`. Returns the
// video's length. Raises EPackError; nothing is left under the output's name then, nor when
// the export is interrupted (SIGINT, SIGTERM).
platform::Millis ExportVideo(const TVideoOptions& options, std::ostream& progress, bool terminal);

}  // namespace saverpack
