/*
 * Decodes a whole clip without playing it and raises EMCIDeviceError if it cannot be finished.
 * CheckClip picks the path by device type; a sequencer file is only parsed, while sound and video
 * run through the decoders until they yield no more.
 */
#include "backends/media/clip_check.h"

#include <vector>

#include "backends/media/av_decoders.h"
#include "backends/media/midi_file.h"
#include "base/exceptions.h"
#include "platform/media.h"

namespace platform::media {
namespace {

[[noreturn]] void Stopped(const std::string& path, const std::string& why) {
  throw base::EMCIDeviceError("Cannot play " + path + " to its end: " + why);
}

void DecodeSound(const std::string& path, Container container) {
  AudioDecoder sound(path, container);
  std::vector<float> chunk(4096 * kChannels);
  // A short read means either the end or a stop; Refusal tells them apart afterwards.
  while (sound.Read(chunk.data(), 4096) == 4096) {
  }
  if (!sound.Refusal().empty()) Stopped(path, sound.Refusal());
}

void DecodeVideo(const std::string& path) {
  VideoDecoder video(path);
  int frames = 0;
  for (Millis time = 0; video.Next(time);) ++frames;
  if (!video.Refusal().empty()) Stopped(path, video.Refusal());
  // Next can end at once without a refusal, so zero frames counts as a failure too.
  if (frames == 0) Stopped(path, "none of its pictures decodes");
  if (AudioDecoder::HasAudio(path)) DecodeSound(path, Container::Avi);
}

}  // namespace

void CheckClip(const std::string& path) {
  switch (DeviceTypeOf(path)) {
    case TMPDeviceTypes::dtSequencer:
      ReadMidi(ReadClipFile(path), path);
      return;
    case TMPDeviceTypes::dtWaveAudio:
      DecodeSound(path, Container::Wave);
      return;
    case TMPDeviceTypes::dtAVIVideo:
      DecodeVideo(path);
      return;
  }
}

}  // namespace platform::media
