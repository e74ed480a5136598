/*
 * Encodes bitmaps, and stereo float sound if asked for, into an MP4 file with the FFmpeg
 * libraries. The constructor opens the encoders, the file and its header; AddFrame converts a
 * picture and AddSound gathers samples into encoder frames, and both go through Encode, which
 * moves finished packets into the file. Finish must come last, since it flushes the encoders and
 * writes the trailer; destruction alone only releases resources. Failures are thrown as
 * EPackError.
 */
#include "mp4_writer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "saverpack/items.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace saverpack {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The libraries report errors as negative codes; zero and positive results pass.
void Check(int code, const std::string& what) {
  if (code < 0) throw EPackError(what + ": " + AvError(code));
}

struct CodecContextDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// One encoder feeding one stream of the file.
struct Track {
  CodecContext codec;
  // Owned by the file's format context and freed with it, hence a plain pointer.
  AVStream* stream = nullptr;
  Frame frame{av_frame_alloc()};
  std::int64_t next = 0;  // the next frame's time in the codec's time base
};

}  // namespace

struct TMp4Writer::Parts {
  std::string path;
  AVFormatContext* file = nullptr;
  bool headerWritten = false;
  Track video, sound;
  bool withSound = false;
  SwsContext* scaler = nullptr;
  std::unique_ptr<AVPacket, PacketDeleter> packet{av_packet_alloc()};
  std::vector<float> pending;  // interleaved sound not yet a whole encoder frame

  // Also runs when the constructor throws halfway, so each pointer may still be null;
  // sws_freeContext accepts null. After Finish the output is closed and pb is null, so it is not
  // closed twice.
  ~Parts() {
    sws_freeContext(scaler);
    if (file) {
      if (file->pb) avio_closep(&file->pb);
      avformat_free_context(file);
    }
  }

  // The order matters: setUp and the global header flag must precede avcodec_open2, and the
  // stream's parameters are copied after it because opening the encoder fills in some of them,
  // such as its header data.
  Track OpenTrack(const AVCodec* encoder, const std::function<void(AVCodecContext&)>& setUp, AVDictionary** options) {
    Track track;
    track.codec.reset(avcodec_alloc_context3(encoder));
    if (!track.codec || !track.frame) throw EPackError("out of memory for the encoder");
    setUp(*track.codec);
    if (file->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(track.codec.get(), encoder, options), std::string("cannot start the ") + encoder->name + " encoder");
    track.stream = avformat_new_stream(file, nullptr);
    if (!track.stream) throw EPackError("out of memory for the file's streams");
    Check(avcodec_parameters_from_context(track.stream->codecpar, track.codec.get()), "cannot describe a stream");
    // Only a request: writing the file header may pick another time base, which is why Encode
    // rescales each packet.
    track.stream->time_base = track.codec->time_base;
    return track;
  }

  // Hands the frame (null: the end) to the track's encoder and writes what comes out.
  void Encode(Track& track, AVFrame* frame) {
    // One frame in may give no packet or several, as the encoder may hold pictures back. EAGAIN
    // means it wants more input, EOF that it is drained after the null frame.
    Check(avcodec_send_frame(track.codec.get(), frame), "cannot encode " + path);
    while (true) {
      const int got = avcodec_receive_packet(track.codec.get(), packet.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      Check(got, "cannot encode " + path);
      // Every picture lasts one frame; the last one too, which the file's edit list needs.
      if (track.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
      // Rescales the duration too, so that must be set first. At 25 pictures a second and a stream
      // base of 1/12800, time 3 becomes 1536.
      av_packet_rescale_ts(packet.get(), track.codec->time_base, track.stream->time_base);
      packet->stream_index = track.stream->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next round of the
      // loop.
      Check(av_interleaved_write_frame(file, packet.get()), "cannot write " + path);
    }
  }

  // Moves the given number of sample pairs from the front of pending into the encoder's separate
  // left and right planes. Pending must hold that many, and the count must not exceed the
  // encoder's frame size, for which the buffer was allocated.
  void EncodeSound(std::size_t frames) {
    AVFrame& f = *sound.frame;
    f.nb_samples = int(frames);
    // The encoder may still hold the buffer of the last frame; this gives a fresh one then, so its
    // samples are not overwritten.
    Check(av_frame_make_writable(&f), "out of memory for the sound");
    auto* left = reinterpret_cast<float*>(f.data[0]);
    auto* right = reinterpret_cast<float*>(f.data[1]);
    for (std::size_t i = 0; i < frames; ++i) {
      left[i] = pending[2 * i];
      right[i] = pending[2 * i + 1];
    }
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(2 * frames));
    // The time base is one sample, so the running count of samples is the time.
    f.pts = sound.next;
    sound.next += std::int64_t(frames);
    Encode(sound, &f);
  }
};

TMp4Writer::TMp4Writer(const std::string& path, int width, int height, int framesPerSecond, bool withSound)
    : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.path = path;
  p.withSound = withSound;
  // The encoders' own statistics and notes are not for the user; errors come as exceptions.
  av_log_set_level(AV_LOG_ERROR);
  Check(avformat_alloc_output_context2(&p.file, nullptr, "mp4", path.c_str()), "cannot make " + path);

  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) throw EPackError("this system's decoding library has no H.264 encoder (libx264)");
  AVDictionary* videoOptions = nullptr;
  // Slideshows change little from frame to frame: a fast preset keeps them sharp and quick.
  av_dict_set(&videoOptions, "preset", "veryfast", 0);
  av_dict_set(&videoOptions, "crf", "18", 0);
  p.video = p.OpenTrack(h264, [&](AVCodecContext& c) {
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // One unit is one picture, so AddFrame can number the pictures 0, 1, 2 as their times.
    c.time_base = {1, framesPerSecond};
    c.framerate = {framesPerSecond, 1};
    c.gop_size = framesPerSecond * 2;
    // These tags match what swscale does by default when it turns RGB into yuv420p; with others,
    // players would show shifted colours.
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_SMPTE170M;
    c.color_primaries = AVCOL_PRI_SMPTE170M;
    c.color_trc = AVCOL_TRC_SMPTE170M;
  }, &videoOptions);
  av_dict_free(&videoOptions);
  AVFrame& frame = *p.video.frame;
  frame.format = AV_PIX_FMT_YUV420P;
  frame.width = width;
  frame.height = height;
  Check(av_frame_get_buffer(&frame, 0), "out of memory for a frame");
  p.scaler = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV420P,
                            SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!p.scaler) throw EPackError("cannot convert frames to yuv420p");

  if (withSound) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac) throw EPackError("this system's decoding library has no AAC encoder");
    p.sound = p.OpenTrack(aac, [](AVCodecContext& c) {
      c.sample_fmt = AV_SAMPLE_FMT_FLTP;
      c.sample_rate = kVideoSampleRate;
      av_channel_layout_default(&c.ch_layout, 2);
      c.bit_rate = 160000;
      c.time_base = {1, kVideoSampleRate};
    }, nullptr);
    AVFrame& s = *p.sound.frame;
    s.format = AV_SAMPLE_FMT_FLTP;
    s.sample_rate = kVideoSampleRate;
    av_channel_layout_default(&s.ch_layout, 2);
    // Known only once the encoder is open, so the buffer is allocated after OpenTrack.
    s.nb_samples = p.sound.codec->frame_size;
    Check(av_frame_get_buffer(&s, 0), "out of memory for the sound");
  }

  // The header describes the streams, so both tracks must exist before it is written.
  Check(avio_open(&p.file->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot write " + path);
  AVDictionary* muxing = nullptr;
  av_dict_set(&muxing, "movflags", "+faststart", 0);
  const int header = avformat_write_header(p.file, &muxing);
  // Freed before the result is checked, because Check may throw.
  av_dict_free(&muxing);
  Check(header, "cannot write " + path);
  p.headerWritten = true;
}

TMp4Writer::~TMp4Writer() = default;

// The bitmap must have the width and height given to the constructor, for which the scaler and
// frame were set up.
void TMp4Writer::AddFrame(const gfx::TBitmap& bitmap) {
  Parts& p = *parts_;
  AVFrame& frame = *p.video.frame;
  Check(av_frame_make_writable(&frame), "out of memory for a frame");
  const auto* bits = reinterpret_cast<const std::uint8_t*>(bitmap.Bits());
  const int stride = bitmap.Width() * 4;
  sws_scale(p.scaler, &bits, &stride, 0, bitmap.Height(), frame.data, frame.linesize);
  frame.pts = p.video.next++;
  p.Encode(p.video, &frame);
}

// Samples are interleaved, and frames counts left and right pairs. With an encoder frame of 1024,
// a first call of 1500 encodes 1024 and keeps 476 for the next call. Without a sound track the
// call does nothing.
void TMp4Writer::AddSound(const float* samples, std::size_t frames) {
  Parts& p = *parts_;
  if (!p.withSound) return;
  p.pending.insert(p.pending.end(), samples, samples + 2 * frames);
  const auto whole = std::size_t(p.sound.codec->frame_size);
  while (p.pending.size() / 2 >= whole) p.EncodeSound(whole);
}

void TMp4Writer::Finish() {
  Parts& p = *parts_;
  if (p.withSound) {
    // The remainder may be shorter than an encoder frame, which is allowed only for the last one,
    // so it goes just before the null that ends the track.
    if (!p.pending.empty()) p.EncodeSound(p.pending.size() / 2);
    p.Encode(p.sound, nullptr);
  }
  p.Encode(p.video, nullptr);
  // Both encoders must be drained first, since no packet can follow the trailer, and the output
  // must still be open.
  Check(av_write_trailer(p.file), "cannot write " + p.path);
  Check(avio_closep(&p.file->pb), "cannot write " + p.path);
}

}  // namespace saverpack
