// Wave and video decoding for a build without the decoding library: every clip fails to open,
// as a file of an unknown format would, so a saver without wave or video runs as it would
// anywhere and one with them reports the clip.
#include "backends/media/av_decoders.h"

#include "base/exceptions.h"

namespace platform::media {

struct DecoderInput {
  std::string refusal;
};
struct AudioDecoder::Converter {};
struct VideoDecoder::Scaler {};

namespace {

[[noreturn]] void Unavailable(const std::string& path) {
  throw base::EMCIDeviceError("Cannot open " + path + ": this build decodes no wave or video files");
}

}  // namespace

void QuietDecodingLibrary() {}

AudioDecoder::AudioDecoder(const std::string& path, Container) { Unavailable(path); }
AudioDecoder::~AudioDecoder() = default;
bool AudioDecoder::HasAudio(const std::string&) { return false; }
// No decoder is ever made, so what follows never runs.
Millis AudioDecoder::Length() const { return 0; }
std::size_t AudioDecoder::Read(float*, std::size_t) { return 0; }
bool AudioDecoder::AtEnd() const { return true; }
void AudioDecoder::Rewind() {}
const std::string& AudioDecoder::Refusal() const { return input_->refusal; }

VideoDecoder::VideoDecoder(const std::string& path) { Unavailable(path); }
VideoDecoder::~VideoDecoder() = default;
Millis VideoDecoder::Length() const { return 0; }
bool VideoDecoder::Next(Millis&) { return false; }
bool VideoDecoder::AtEnd() const { return true; }
void VideoDecoder::Picture(gfx::TBitmap&) {}
void VideoDecoder::Rewind() {}
const std::string& VideoDecoder::Refusal() const { return input_->refusal; }

}  // namespace platform::media
