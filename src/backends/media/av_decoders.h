#pragma once
// Wave audio and AVI video decoding, any codec the decoding library knows. Each decoder reads
// the file through a descriptor of its own, so it goes on working after the file is deleted and
// two decoders of one clip keep their own positions. A decoder is used by one thread at a time.
#include <cstddef>
#include <memory>
#include <string>

#include "gfx/bitmap.h"
#include "platform/mainloop.h"

namespace platform::media {

// The sound format every decoder delivers: interleaved stereo 32-bit float.
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

struct DecoderInput;

class AudioDecoder {
public:
  // Raises EMCIDeviceError when the file cannot be read as media or has no audio stream.
  explicit AudioDecoder(const std::string& path);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Whether the file has an audio stream at all (a video's sound is optional).
  static bool HasAudio(const std::string& path);

  Millis Length() const;
  // Up to `frames` frames; fewer only at the end of the stream.
  std::size_t Read(float* out, std::size_t frames);
  bool AtEnd() const;
  void Rewind();

private:
  struct Converter;
  bool Refill();

  std::unique_ptr<DecoderInput> input_;
  std::unique_ptr<Converter> converter_;
};

class VideoDecoder {
public:
  // Raises EMCIDeviceError when the file cannot be read as media, has no video stream, no
  // decoder for it, or a picture size outside 1 ... kMaxVideoSide.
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

private:
  struct Scaler;

  std::unique_ptr<DecoderInput> input_;
  std::unique_ptr<Scaler> scaler_;
  int width_ = 0, height_ = 0;
  Millis frameDuration_ = 40;
};

}  // namespace platform::media
