// The wave and video decoders under the engine's limits: the input's first byte chooses the
// device (even: wave audio, odd: AVI video), the rest is the file. Opened as a device opens it,
// then decoded for up to two seconds of sound and 50 pictures scaled to a small panel; the
// decoders may refuse the file but must not crash, leak or run past the limits.
#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/media/av_decoders.h"
#include "base/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "gfx/bitmap.h"

namespace {

using platform::media::AudioDecoder;
using platform::media::Container;
using platform::media::VideoDecoder;

constexpr std::size_t kMaxSoundFrames = 2 * platform::media::kSampleRate;
constexpr int kMaxPictures = 50;

std::string WriteClip(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::Dirs().Path(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

void PlaySound(AudioDecoder& sound) {
  std::vector<float> chunk(1024 * platform::media::kChannels);
  for (std::size_t done = 0; done < kMaxSoundFrames && sound.Read(chunk.data(), 1024) == 1024; done += 1024) {
  }
}

void PlayVideo(const std::string& path) {
  VideoDecoder video(path);
  gfx::TBitmap panel(24, 16);
  platform::Millis time = 0;
  for (int shown = 0; shown < kMaxPictures && video.Next(time); ++shown) video.Picture(panel);
  if (AudioDecoder::HasAudio(path)) {
    AudioDecoder sound(path, Container::Avi);
    PlaySound(sound);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  platform::media::QuietDecodingLibrary();
  const bool video = data[0] & 1;
  const std::string path = WriteClip(video ? "fuzz.avi" : "fuzz.wav", data + 1, size - 1);
  try {
    if (video) {
      PlayVideo(path);
    } else {
      AudioDecoder sound(path, Container::Wave);
      PlaySound(sound);
    }
  } catch (const base::EMCIDeviceError&) {
  }
  return 0;
}
