#pragma once
// Wave audio and AVI video decoding, any codec the decoding library knows inside the one
// container the file's device names. Each decoder reads the file through a descriptor of its
// own, so it goes on working after the file is deleted and two decoders of one clip keep their
// own positions; nothing else is ever opened. A decoder is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/bitmap.h"
#include "platform/mainloop.h"

namespace platform::media {

// The sound format every decoder delivers: interleaved stereo 32-bit float.
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

// What a clip may be, whatever its header claims: sound of 4 to 192 kHz in 1 to 8 channels,
// decoded frames of at most 2^18 samples; pictures of at most 4096 x 4096 pixels in all (and
// kMaxVideoSide a side) at up to 120 frames a second. A file outside them is refused at open; a
// decoded frame outside them, or of another picture size than the stream's, ends the stream.
inline constexpr int kMinSampleRate = 4000, kMaxSampleRate = 192000;
inline constexpr int kMaxChannels = 8;
inline constexpr int kMaxFrameSamples = 1 << 18;
inline constexpr std::int64_t kMaxVideoPixels = 4096 * 4096;
inline constexpr int kMaxFrameRate = 120;

// From now on the decoding library's notes about the files it reads are dropped: a clip a
// device refuses is reported by the device's own error.
void QuietDecodingLibrary();

// The one demuxer a decoder uses.
enum class Container { Wave, Avi };

struct DecoderInput;

class AudioDecoder {
public:
  // Raises EMCIDeviceError when the file is not of the container, has no audio stream, or its
  // sound is outside the limits above.
  AudioDecoder(const std::string& path, Container container);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Whether an AVI file has an audio stream at all (a video's sound is optional).
  static bool HasAudio(const std::string& path);

  Millis Length() const;
  // Up to `frames` frames; fewer only at the end of the stream.
  std::size_t Read(float* out, std::size_t frames);
  bool AtEnd() const;
  void Rewind();
  // Why the stream ended before the file did (a frame outside the limits); empty when it did not.
  const std::string& Refusal() const;

private:
  struct Converter;
  bool Refill();

  std::unique_ptr<DecoderInput> input_;
  std::unique_ptr<Converter> converter_;
};

class VideoDecoder {
public:
  // Raises EMCIDeviceError when the file is not an AVI file, has no video stream, no decoder
  // for it, or a picture size or frame rate outside the limits above.
  explicit VideoDecoder(const std::string& path);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The stream's duration as the file gives it, and one frame's time at its frame rate.
  Millis Length() const;
  Millis FrameDuration() const { return frameDuration_; }

  // Decodes the next frame and gives its presentation time from the clip's start; false at the
  // end of the stream.
  bool Next(Millis& time);
  bool AtEnd() const;
  // The last decoded frame scaled to the picture's size (which is not empty).
  void Picture(gfx::TBitmap& picture);
  void Rewind();
  const std::string& Refusal() const;

private:
  struct Scaler;

  std::unique_ptr<DecoderInput> input_;
  std::unique_ptr<Scaler> scaler_;
  int width_ = 0, height_ = 0;
  Millis frameDuration_ = 40;
};

}  // namespace platform::media
