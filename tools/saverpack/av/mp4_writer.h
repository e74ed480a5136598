#pragma once
// An MP4 file that browsers play: H.264 video (yuv420p) at a fixed frame rate and, when asked
// for, AAC sound, with the index at the front so playing can start before the whole file is in.
#include <cstddef>
#include <memory>
#include <string>

#include "gfx/bitmap.h"

namespace saverpack {

// The sound the writer takes: interleaved stereo 32-bit float.
inline constexpr int kVideoSampleRate = 44100;

class TMp4Writer {
public:
  // Raises EPackError when the encoders are missing or the file cannot be created.
  TMp4Writer(const std::string& path, int width, int height, int framesPerSecond, bool withSound);
  ~TMp4Writer();
  TMp4Writer(const TMp4Writer&) = delete;
  TMp4Writer& operator=(const TMp4Writer&) = delete;

  // The next frame; it has the writer's size.
  void AddFrame(const gfx::TBitmap& frame);
  // The next stretch of sound (ignored without sound).
  void AddSound(const float* samples, std::size_t frames);
  // Writes what the encoders still hold and the file's index. Without it the file is incomplete.
  void Finish();

private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace saverpack
