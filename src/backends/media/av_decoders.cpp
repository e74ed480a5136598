#include "backends/media/av_decoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/exceptions.h"
#include "platform/media.h"

namespace platform::media {
namespace {

constexpr int kIoBufferSize = 64 * 1024;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw base::EMCIDeviceError("Cannot open " + path + ": " + why);
}

// The file behind a descriptor, read with positioned reads so reopening starts afresh.
struct FileSource {
  int fd = -1;
  std::int64_t position = 0;
  std::int64_t size = 0;

  static int Read(void* opaque, std::uint8_t* buffer, int count) {
    auto& source = *static_cast<FileSource*>(opaque);
    const ssize_t got = ::pread(source.fd, buffer, std::size_t(count), source.position);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    source.position += got;
    return int(got);
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& source = *static_cast<FileSource*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE:
        return source.size;
      case SEEK_SET:
        break;
      case SEEK_CUR:
        offset += source.position;
        break;
      case SEEK_END:
        offset += source.size;
        break;
      default:
        return -1;
    }
    if (offset < 0) return -1;
    return source.position = offset;
  }
};

}  // namespace

// One stream of one file: the demuxer over the descriptor, the stream's decoder, and the
// decoding loop. Reopen starts the file from its beginning, which every container supports.
struct DecoderInput {
  DecoderInput(const std::string& path, AVMediaType type) : path(path), type(type) {
    source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source.fd < 0) Fail(path, std::strerror(errno));
    source.size = ::lseek(source.fd, 0, SEEK_END);
    try {
      packet = av_packet_alloc();
      frame = av_frame_alloc();
      if (!packet || !frame) Fail(path, "out of memory");
      Reopen();
    } catch (...) {
      FreeAll();
      throw;
    }
  }
  ~DecoderInput() { FreeAll(); }
  DecoderInput(const DecoderInput&) = delete;
  DecoderInput& operator=(const DecoderInput&) = delete;

  void Release() {
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    stream = nullptr;
  }

  void FreeAll() {
    Release();
    av_frame_free(&frame);
    av_packet_free(&packet);
    ::close(source.fd);
  }

  // Leaves stream null when the file has no stream of the kind.
  void Reopen() {
    Release();
    source.position = 0;
    flushing = ended = false;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, &source, FileSource::Read, nullptr,
                                     FileSource::Seek)
                : nullptr;
    if (!io) {
      av_free(buffer);
      Fail(path, "out of memory");
    }
    format = avformat_alloc_context();
    if (!format) Fail(path, "out of memory");
    format->pb = io;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
      Fail(path, "the file cannot be read as audio or video");
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return;
    if (index < 0 || !decoder) Fail(path, std::string("no decoder for its ") + Kind() + " stream");
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0)
      Fail(path, std::string("its ") + Kind() + " stream cannot be decoded");
    stream = format->streams[index];
  }

  const char* Kind() const { return type == AVMEDIA_TYPE_VIDEO ? "video" : "audio"; }

  // Decodes the next frame of the stream into `frame`; false at its end. A damaged packet is
  // skipped; a decoder that gives up ends the stream.
  bool NextFrame() {
    while (!ended) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) return true;
      if (received != AVERROR(EAGAIN) || flushing) break;
      if (av_read_frame(format, packet) < 0) {
        avcodec_send_packet(codec, nullptr);
        flushing = true;
        continue;
      }
      if (packet->stream_index == stream->index) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
    ended = true;
    return false;
  }

  Millis Length() const {
    Millis length = 0;
    if (stream->duration != AV_NOPTS_VALUE)
      length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    else if (format->duration != AV_NOPTS_VALUE)
      length = format->duration / (AV_TIME_BASE / 1000);
    return std::clamp<Millis>(length, 0, kLongestClip);
  }

  const std::string path;
  const AVMediaType type;
  FileSource source;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  bool flushing = false;
  bool ended = false;
};

// Any sample format, rate and channel layout to the one output format.
struct AudioDecoder::Converter {
  ~Converter() { swr_free(&swr); }
  SwrContext* swr = nullptr;
  std::vector<float> samples;  // converted, not yet read
  std::size_t readPos = 0;     // in samples
  bool flushed = false;
};

AudioDecoder::AudioDecoder(const std::string& path)
    : input_(std::make_unique<DecoderInput>(path, AVMEDIA_TYPE_AUDIO)),
      converter_(std::make_unique<Converter>()) {
  if (!input_->stream) Fail(path, "no audio stream");
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::HasAudio(const std::string& path) {
  return DecoderInput(path, AVMEDIA_TYPE_AUDIO).stream != nullptr;
}

Millis AudioDecoder::Length() const { return input_->Length(); }

bool AudioDecoder::AtEnd() const {
  return converter_->flushed && converter_->readPos >= converter_->samples.size();
}

void AudioDecoder::Rewind() {
  input_->Reopen();
  converter_ = std::make_unique<Converter>();
}

// Converts the next decoded frame (or, at the end, what the resampler still holds) into
// samples; false when nothing is left.
bool AudioDecoder::Refill() {
  Converter& c = *converter_;
  if (c.flushed) return false;
  AVCodecContext* codec = input_->codec;
  const bool gotFrame = input_->NextFrame();
  const AVFrame* frame = input_->frame;
  if (!c.swr && gotFrame) {
    // A layout without channel order is taken as the usual one for its number of channels.
    AVChannelLayout inLayout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0)
      av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels > 0
                                               ? frame->ch_layout.nb_channels
                                               : codec->ch_layout.nb_channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int rate = frame->sample_rate > 0 ? frame->sample_rate : codec->sample_rate;
    const int made = swr_alloc_set_opts2(&c.swr, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &inLayout,
                                         AVSampleFormat(frame->format), rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (made < 0 || swr_init(c.swr) < 0) {
      c.flushed = true;  // a format nothing converts plays as silence of no length
      return false;
    }
  }
  if (!c.swr) {
    c.flushed = true;
    return false;
  }
  const int inCount = gotFrame ? frame->nb_samples : 0;
  const int room = swr_get_out_samples(c.swr, inCount);
  c.samples.assign(std::size_t(std::max(room, 0)) * kChannels, 0.0f);
  c.readPos = 0;
  auto* out = reinterpret_cast<std::uint8_t*>(c.samples.data());
  const int made = swr_convert(
      c.swr, &out, room,
      gotFrame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inCount);
  c.samples.resize(std::size_t(std::max(made, 0)) * kChannels);
  if (!gotFrame) c.flushed = true;
  return !c.samples.empty() || !c.flushed;
}

std::size_t AudioDecoder::Read(float* out, std::size_t frames) {
  Converter& c = *converter_;
  std::size_t done = 0;
  while (done < frames) {
    if (c.readPos >= c.samples.size() && !Refill()) break;
    const std::size_t take = std::min((c.samples.size() - c.readPos) / kChannels, frames - done);
    std::memcpy(out + done * kChannels, c.samples.data() + c.readPos,
                take * kChannels * sizeof(float));
    c.readPos += take * kChannels;
    done += take;
  }
  return done;
}

// The decoded picture to the bitmap's size and pixel layout (0x00RRGGBB words). The scaler's
// vector code writes whole blocks of pixels, past the end of a row whose width is not a
// multiple of the block, so it writes into rows padded to 64 bytes with a spare row at the end;
// the rows are then copied into the bitmap.
struct VideoDecoder::Scaler {
  ~Scaler() { sws_freeContext(sws); }
  SwsContext* sws = nullptr;
  std::vector<std::uint8_t> rows;
};

VideoDecoder::VideoDecoder(const std::string& path)
    : input_(std::make_unique<DecoderInput>(path, AVMEDIA_TYPE_VIDEO)),
      scaler_(std::make_unique<Scaler>()) {
  if (!input_->stream) Fail(path, "no video stream");
  width_ = input_->codec->width;
  height_ = input_->codec->height;
  if (width_ < 1 || height_ < 1 || width_ > kMaxVideoSide || height_ > kMaxVideoSide)
    Fail(path,
         "unsupported picture size " + std::to_string(width_) + " x " + std::to_string(height_));
  const AVRational rate = av_guess_frame_rate(input_->format, input_->stream, nullptr);
  if (rate.num > 0 && rate.den > 0)
    frameDuration_ = std::clamp<Millis>(av_rescale(1000, rate.den, rate.num), 1, kLongestClip);
}

VideoDecoder::~VideoDecoder() = default;

Millis VideoDecoder::Length() const { return input_->Length(); }
bool VideoDecoder::AtEnd() const { return input_->ended; }
void VideoDecoder::Rewind() { input_->Reopen(); }

bool VideoDecoder::Next(Millis& time) {
  if (!input_->NextFrame()) return false;
  const AVStream* stream = input_->stream;
  std::int64_t pts = input_->frame->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = 0;
  if (stream->start_time != AV_NOPTS_VALUE && __builtin_sub_overflow(pts, stream->start_time, &pts))
    pts = 0;
  time = std::clamp<Millis>(av_rescale_q(pts, stream->time_base, AVRational{1, 1000}), 0,
                            kLongestClip);
  return true;
}

void VideoDecoder::Picture(gfx::TBitmap& picture) {
  const AVFrame* frame = input_->frame;
  scaler_->sws = sws_getCachedContext(
      scaler_->sws, frame->width, frame->height, AVPixelFormat(frame->format), picture.Width(),
      picture.Height(), AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_->sws) return;
  const std::size_t rowBytes = std::size_t(picture.Width()) * sizeof(gfx::Pixel);
  const std::size_t stride = (rowBytes + 63) / 64 * 64;
  scaler_->rows.resize(stride * (std::size_t(picture.Height()) + 1));
  std::uint8_t* planes[4] = {scaler_->rows.data(), nullptr, nullptr, nullptr};
  int strides[4] = {int(stride), 0, 0, 0};
  sws_scale(scaler_->sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
  for (int y = 0; y < picture.Height(); ++y)
    std::memcpy(picture.Scanline(y), scaler_->rows.data() + stride * std::size_t(y), rowBytes);
}

}  // namespace platform::media
