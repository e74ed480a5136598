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
#include <cmath>
#include <cstring>
#include <functional>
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

const char* DemuxerName(Container container) { return container == Container::Avi ? "avi" : "wav"; }

// Nested inputs (a playlist's entries, a session description's network streams, ...) are never
// opened: the clip's own descriptor is all a demuxer gets.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

std::string Range(std::int64_t low, std::int64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// Why a decoded frame is outside the limits, or empty.
std::string AudioFrameProblem(const AVFrame& frame) {
  if (frame.sample_rate < kMinSampleRate || frame.sample_rate > kMaxSampleRate)
    return "a frame's sample rate, " + std::to_string(frame.sample_rate) + " a second, is outside " +
           Range(kMinSampleRate, kMaxSampleRate);
  if (frame.ch_layout.nb_channels < 1 || frame.ch_layout.nb_channels > kMaxChannels)
    return "a frame has " + std::to_string(frame.ch_layout.nb_channels) + " channels, not 1 to " +
           std::to_string(kMaxChannels);
  if (frame.nb_samples < 0 || frame.nb_samples > kMaxFrameSamples)
    return "a frame of " + std::to_string(frame.nb_samples) + " samples is longer than " +
           std::to_string(kMaxFrameSamples);
  if (frame.format < 0 || frame.format >= AV_SAMPLE_FMT_NB) return "a frame has no sample format";
  return "";
}

}  // namespace

// One stream of one file: the demuxer over the descriptor, the stream's decoder, and the
// decoding loop. Reopen starts the file from its beginning, which every container supports.
void QuietDecodingLibrary() { av_log_set_level(AV_LOG_QUIET); }

struct DecoderInput {
  using FrameCheck = std::function<std::string(const AVFrame&)>;

  DecoderInput(const std::string& path, Container container, AVMediaType type)
      : path(path), container(container), type(type) {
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
    refusal.clear();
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
    format->io_open = RefuseOpen;
    OpenDemuxer();
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return;
    if (index < 0 || !decoder) Fail(path, std::string("no decoder for its ") + Kind() + " stream");
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0)
      Fail(path, std::string("its ") + Kind() + " stream cannot be decoded");
    // The decoder itself refuses to allocate frames beyond the limits.
    codec->max_pixels = kMaxVideoPixels;
    codec->max_samples = kMaxFrameSamples;
    if (avcodec_open2(codec, decoder, nullptr) < 0)
      Fail(path, std::string("its ") + Kind() + " stream cannot be decoded");
    stream = format->streams[index];
  }

  // The container's own demuxer, with no probing for another and no protocol at all.
  void OpenDemuxer() {
    const char* name = DemuxerName(container);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", name, 0);
    av_dict_set(&options, "protocol_whitelist", "", 0);
    const int opened = avformat_open_input(&format, nullptr, av_find_input_format(name), &options);
    av_dict_free(&options);
    if (opened < 0 || !FindStreamInfo())
      Fail(path, container == Container::Avi ? "not an AVI file" : "not a wave file");
  }

  // Reading the streams' parameters decodes a few frames of each: under the same limits.
  bool FindStreamInfo() {
    std::vector<AVDictionary*> limits(format->nb_streams, nullptr);
    for (AVDictionary*& stream : limits) {
      av_dict_set_int(&stream, "max_pixels", kMaxVideoPixels, 0);
      av_dict_set_int(&stream, "max_samples", kMaxFrameSamples, 0);
    }
    const bool found = avformat_find_stream_info(format, limits.data()) >= 0;
    for (AVDictionary*& stream : limits) av_dict_free(&stream);
    return found;
  }

  const char* Kind() const { return type == AVMEDIA_TYPE_VIDEO ? "video" : "audio"; }

  // Decodes the next frame of the stream into `frame`; false at its end. A damaged packet is
  // skipped; a decoder that gives up, or a frame the check refuses, ends the stream.
  bool NextFrame() {
    while (!ended) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) {
        refusal = frameCheck(*frame);
        if (refusal.empty()) return true;
        break;
      }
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
  const Container container;
  const AVMediaType type;
  FrameCheck frameCheck = [](const AVFrame&) { return std::string(); };
  FileSource source;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  bool flushing = false;
  bool ended = false;
  std::string refusal;
};

// Any sample format, rate and channel layout to the one output format. The resampler is built
// for the frames' input format and built again when a frame brings another one (a stream may
// change from stereo to mono between frames).
struct AudioDecoder::Converter {
  ~Converter() {
    swr_free(&swr);
    av_channel_layout_uninit(&layout);
  }

  // The layout a frame is converted from: one without channel order is taken as the usual one
  // for its number of channels.
  static AVChannelLayout InputLayout(const AVFrame& frame) {
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_copy(&layout, &frame.ch_layout) < 0)
      av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    return layout;
  }

  bool Matches(const AVFrame& frame) const {
    AVChannelLayout in = InputLayout(frame);
    const bool same = swr && frame.format == format && frame.sample_rate == rate &&
                      av_channel_layout_compare(&in, &layout) == 0;
    av_channel_layout_uninit(&in);
    return same;
  }

  // False when nothing converts the frame's format.
  bool Build(const AVFrame& frame) {
    swr_free(&swr);
    av_channel_layout_uninit(&layout);
    layout = InputLayout(frame);
    format = frame.format;
    rate = frame.sample_rate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    return swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &layout,
                               AVSampleFormat(format), rate, 0, nullptr) >= 0 &&
           swr_init(swr) >= 0;
  }

  // Appends the converted samples of `count` input samples; no input drains what the
  // resampler still holds.
  void Convert(const std::uint8_t** in, int count) {
    if (!swr) return;
    const int room = swr_get_out_samples(swr, count);
    if (room <= 0) return;
    const std::size_t start = samples.size();
    samples.resize(start + std::size_t(room) * kChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
    const int made = swr_convert(swr, &out, room, in, count);
    samples.resize(start + std::size_t(std::max(made, 0)) * kChannels);
  }

  SwrContext* swr = nullptr;
  int format = -1, rate = 0;  // the input the resampler is built for
  AVChannelLayout layout{};
  std::vector<float> samples;  // converted, not yet read
  std::size_t readPos = 0;     // in samples
  bool flushed = false;
};

AudioDecoder::AudioDecoder(const std::string& path, Container container)
    : input_(std::make_unique<DecoderInput>(path, container, AVMEDIA_TYPE_AUDIO)),
      converter_(std::make_unique<Converter>()) {
  if (!input_->stream) Fail(path, "no audio stream");
  const AVCodecParameters& sound = *input_->stream->codecpar;
  if (sound.sample_rate < kMinSampleRate || sound.sample_rate > kMaxSampleRate)
    Fail(path, "its sample rate, " + std::to_string(sound.sample_rate) + " a second, is outside " +
                   Range(kMinSampleRate, kMaxSampleRate));
  if (sound.ch_layout.nb_channels < 1 || sound.ch_layout.nb_channels > kMaxChannels)
    Fail(path, "it has " + std::to_string(sound.ch_layout.nb_channels) + " channels, not 1 to " +
                   std::to_string(kMaxChannels));
  input_->frameCheck = AudioFrameProblem;
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::HasAudio(const std::string& path) {
  return DecoderInput(path, Container::Avi, AVMEDIA_TYPE_AUDIO).stream != nullptr;
}

Millis AudioDecoder::Length() const { return input_->Length(); }
const std::string& AudioDecoder::Refusal() const { return input_->refusal; }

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
  c.samples.clear();
  c.readPos = 0;
  if (!input_->NextFrame()) {
    c.Convert(nullptr, 0);
    c.flushed = true;
    return !c.samples.empty();
  }
  const AVFrame& frame = *input_->frame;
  if (!c.Matches(frame)) {
    c.Convert(nullptr, 0);
    if (!c.Build(frame)) {
      c.flushed = true;  // a format nothing converts ends the sound here
      return !c.samples.empty();
    }
  }
  c.Convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
  return true;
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
    : input_(std::make_unique<DecoderInput>(path, Container::Avi, AVMEDIA_TYPE_VIDEO)),
      scaler_(std::make_unique<Scaler>()) {
  if (!input_->stream) Fail(path, "no video stream");
  width_ = input_->codec->width;
  height_ = input_->codec->height;
  const std::string limits = "at most " + std::to_string(kMaxVideoSide) + " pixels a side and " +
                             std::to_string(kMaxVideoPixels) + " in all";
  // The size is the decoded pictures' own; none is known when none decodes within the limits.
  if (width_ < 1 || height_ < 1) Fail(path, "none of its pictures decodes with " + limits);
  if (width_ > kMaxVideoSide || height_ > kMaxVideoSide ||
      std::int64_t{width_} * height_ > kMaxVideoPixels)
    Fail(path, "unsupported picture size " + std::to_string(width_) + " x " +
                   std::to_string(height_) + " (" + limits + ")");
  // The container's rate times the frames; the codec's may differ from it.
  for (const AVRational claimed : {input_->stream->avg_frame_rate, input_->stream->r_frame_rate})
    if (claimed.num > 0 && claimed.den > 0 && av_cmp_q(claimed, AVRational{kMaxFrameRate, 1}) > 0)
      Fail(path, "its frame rate, " + std::to_string(std::llround(av_q2d(claimed))) +
                     " a second, is above " + std::to_string(kMaxFrameRate));
  const AVRational rate = av_guess_frame_rate(input_->format, input_->stream, nullptr);
  if (rate.num > 0 && rate.den > 0) {
    frameDuration_ = std::clamp<Millis>(av_rescale(1000, rate.den, rate.num), 1, kLongestClip);
  }
  input_->frameCheck = [width = width_, height = height_](const AVFrame& frame) {
    if (frame.width != width || frame.height != height)
      return "a frame is " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
             ", not the stream's " + std::to_string(width) + " x " + std::to_string(height);
    if (frame.format < 0 || frame.format >= AV_PIX_FMT_NB)
      return std::string("a frame has no pixel format");
    return std::string();
  };
}

VideoDecoder::~VideoDecoder() = default;

Millis VideoDecoder::Length() const { return input_->Length(); }
bool VideoDecoder::AtEnd() const { return input_->ended; }
void VideoDecoder::Rewind() { input_->Reopen(); }
const std::string& VideoDecoder::Refusal() const { return input_->refusal; }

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
