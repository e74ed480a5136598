#pragma once
// The music of a run as it would play: each track from the moment the run starts it to the
// moment it ends, MIDI through the engine's synthesizer and SoundFont, wave files decoded, and
// silence between. Rendered in stretches as the run's clock moves on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/stringlist.h"
#include "saverpack/check.h"
#include "platform/mainloop.h"

namespace saverpack {

class TSoundtrack {
public:
  // Tracks are read from the package file, which must outlive the soundtrack; wave tracks are
  // copied into the folder to be decoded.
  TSoundtrack(TPackageFile& package, std::string tempDir);
  ~TSoundtrack();
  TSoundtrack(const TSoundtrack&) = delete;
  TSoundtrack& operator=(const TSoundtrack&) = delete;

  // The run started track n (named `file` in the settings) at the time; the track plays until
  // End. Raises EPackError when the track cannot be read or played.
  void Start(platform::Millis at, int n, const std::string& file);
  void End(platform::Millis at);
  // Renders everything up to the time (interleaved stereo at kVideoSampleRate) onto the end of
  // `out`.
  void RenderTo(platform::Millis time, std::vector<float>& out);

private:
  struct Source;
  std::vector<std::uint8_t> TrackBytes(int n);
  // Renders up to the time into pending_ with what plays now.
  void Advance(platform::Millis time);

  const base::TStringList index_;
  const TPackageItems items_;
  std::string tempDir_;
  std::unique_ptr<Source> playing_;
  std::vector<float> pending_;
  std::int64_t rendered_ = 0;  // sample frames so far
};

}  // namespace saverpack
