// AVI clips and MPEG-audio wave files for the tests, encoded with the decoding library's own
// encoders.
#include "helpers/media_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace testhelpers {
namespace {

// Throws on failure, so that the Muxer's destructor releases what WriteAvi has stored in it so
// far.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("writing the AVI fixture: ") + what);
}

// Owns the library objects of one clip. The pointers start as null and the library's free
// functions accept null, so the destructor works however far the set-up got.
struct Muxer {
  ~Muxer() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The file is reached through format, so it has to be closed before format is freed.
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(sws);
  }

  // Returns an opened encoder for the caller to store in the Muxer, which frees it. The setup
  // function runs before avcodec_open2, as the encoder fixes its parameters when opened.
  AVCodecContext* AddStream(AVCodecID id, AVStream*& stream,
                            void (*setup)(AVCodecContext*, const AviClip&), const AviClip& clip) {
    const AVCodec* codec = avcodec_find_encoder(id);
    Check(codec, "no encoder");
    AVCodecContext* context = avcodec_alloc_context3(codec);
    setup(context, clip);
    // Must be set before opening: the encoder then puts its headers in the context's extradata,
    // from where avcodec_parameters_from_context copies them to the stream.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(context, codec, nullptr) >= 0, "encoder refused");
    stream = avformat_new_stream(format, nullptr);
    Check(stream && avcodec_parameters_from_context(stream->codecpar, context) >= 0, "no stream");
    // Only a request. avformat_write_header may choose another time base, which is why Send
    // rescales each packet.
    stream->time_base = context->time_base;
    return context;
  }

  // Encodes one frame and writes whatever packets are ready, which may be none or several. A null
  // input ends the stream and drains the packets the encoder still holds; no frame may follow it.
  void Send(AVCodecContext* context, AVStream* stream, const AVFrame* input) {
    Check(avcodec_send_frame(context, input) >= 0, "encoding failed");
    while (avcodec_receive_packet(context, packet) == 0) {
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, so the loop can use it again
      // without av_packet_unref.
      Check(av_interleaved_write_frame(format, packet) >= 0, "muxing failed");
    }
  }

  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  // Both streams belong to format and go with it, so the destructor does not free them.
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* sws = nullptr;
};

void VideoSetup(AVCodecContext* c, const AviClip& clip) {
  c->width = clip.width;
  c->height = clip.height;
  // One tick is one picture, so a picture's pts is simply its index.
  c->time_base = AVRational{1, clip.framesPerSecond};
  c->framerate = AVRational{clip.framesPerSecond, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // Makes each picture a key frame, which can be decoded without the ones before it.
  c->gop_size = 1;
  c->bit_rate = 2000000;
}

void AudioSetup(AVCodecContext* c, const AviClip&) {
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->sample_rate = 22050;
  c->ch_layout = AV_CHANNEL_LAYOUT_MONO;
  // One tick is one sample, so a chunk's pts is the index of its first sample.
  c->time_base = AVRational{1, 22050};
}

void WritePictures(Muxer& m, const AviClip& clip) {
  std::vector<std::uint32_t> rgb(std::size_t(clip.width) * std::size_t(clip.height));
  // Both sizes are the same, so this only converts the colours from 32-bit RGB to planar YUV.
  m.sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_0RGB32, clip.width, clip.height,
                         AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  for (int i = 0; i < clip.frames; ++i) {
    // The colours repeat in turn: with two of them, pictures 0, 2 and 4 show the first. The list
    // must not be empty, as its size is the divisor.
    std::fill(rgb.begin(), rgb.end(), clip.colors[std::size_t(i) % clip.colors.size()]);
    // Drops the old buffer and resets the fields, so format and size have to be set again before
    // av_frame_get_buffer. The encoder may still hold the previous picture, so each one gets a new
    // buffer.
    av_frame_unref(m.frame);
    m.frame->format = AV_PIX_FMT_YUV420P;
    m.frame->width = clip.width;
    m.frame->height = clip.height;
    Check(av_frame_get_buffer(m.frame, 0) >= 0, "no frame buffer");
    const std::uint8_t* src[1] = {reinterpret_cast<const std::uint8_t*>(rgb.data())};
    const int srcStride[1] = {clip.width * 4};
    sws_scale(m.sws, src, srcStride, 0, clip.height, m.frame->data, m.frame->linesize);
    m.frame->pts = i;
    m.Send(m.video, m.videoStream, m.frame);
  }
  m.Send(m.video, m.videoStream, nullptr);
}

void WriteSound(Muxer& m, const AviClip& clip) {
  // Makes the sound as long as the pictures. Multiplying first keeps the precision: 10 pictures at
  // 15 a second give 220500 / 15 = 14700 samples.
  const int total = 22050 * clip.frames / clip.framesPerSecond;
  const int chunk = 1024;
  for (int start = 0; start < total; start += chunk) {
    av_frame_unref(m.frame);
    m.frame->format = AV_SAMPLE_FMT_S16;
    m.frame->sample_rate = 22050;
    m.frame->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    // The last chunk takes what is left: 14700 samples are 14 chunks of 1024 and one of 364.
    m.frame->nb_samples = std::min(chunk, total - start);
    Check(av_frame_get_buffer(m.frame, 0) >= 0, "no frame buffer");
    auto* samples = reinterpret_cast<std::int16_t*>(m.frame->data[0]);
    // The phase follows start + i, so the tone runs on across chunks without a jump.
    for (int i = 0; i < m.frame->nb_samples; ++i)
      samples[i] = std::int16_t(2000 * std::sin(2 * M_PI * 440 * (start + i) / 22050.0));
    m.frame->pts = start;
    m.Send(m.audio, m.audioStream, m.frame);
  }
  m.Send(m.audio, m.audioStream, nullptr);
}

}  // namespace

// The order matters: both streams must exist before the header is written, packets may only follow
// the header, and the trailer comes after both encoders have been drained.
void WriteAvi(const std::string& path, const AviClip& clip) {
  Muxer m;
  Check(m.frame && m.packet, "out of memory");
  // The format is named outright, so the path's extension has no say in it.
  Check(avformat_alloc_output_context2(&m.format, nullptr, "avi", path.c_str()) >= 0,
        "no AVI muxer");
  m.video = m.AddStream(AV_CODEC_ID_MPEG4, m.videoStream, VideoSetup, clip);
  if (clip.withSound) m.audio = m.AddStream(AV_CODEC_ID_PCM_S16LE, m.audioStream, AudioSetup, clip);
  Check(avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "cannot create the file");
  Check(avformat_write_header(m.format, nullptr) >= 0, "header refused");
  WritePictures(m, clip);
  if (clip.withSound) WriteSound(m, clip);
  Check(av_write_trailer(m.format) >= 0, "trailer refused");
}

// Joins the encoded frames of several parts, each with its own channel count, into one wave file
// whose header gives the channels of the first part only. There must be at least one part.
Bytes MpegWav(const std::vector<int>& channelsOfParts, int framesEach) {
  Bytes audio;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  Check(packet && frame, "out of memory");
  for (const int channels : channelsOfParts) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    Check(codec, "no MPEG audio encoder");
    // An encoder keeps its channel count once opened, so each part gets its own.
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    context->sample_rate = 44100;
    av_channel_layout_default(&context->ch_layout, channels);
    context->bit_rate = 128000;
    Check(avcodec_open2(context, codec, nullptr) >= 0, "encoder refused");
    // One pass more than there are frames: the last sends null and collects the packets still held
    // back.
    for (int i = 0; i <= framesEach; ++i) {
      const bool flush = i == framesEach;
      if (!flush) {
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = 44100;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        // Known only once the encoder is open, and the number of samples per channel it expects in
        // a frame.
        frame->nb_samples = context->frame_size;
        Check(av_frame_get_buffer(frame, 0) >= 0, "no frame buffer");
        auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
        // The channels are interleaved, so stereo fills twice nb_samples values. n starts at 0 in
        // each frame, so all frames of a part hold the same samples.
        for (int n = 0; n < frame->nb_samples * channels; ++n)
          samples[n] = std::int16_t(2000 * std::sin(2 * M_PI * 440 * n / channels / 44100.0));
      }
      Check(avcodec_send_frame(context, flush ? nullptr : frame) >= 0, "encoding failed");
      while (avcodec_receive_packet(context, packet) == 0) {
        audio.insert(audio.end(), packet->data, packet->data + packet->size);
        // The bytes have been copied and no muxer takes the packet over here, unlike in Send, so
        // it must be released.
        av_packet_unref(packet);
      }
    }
    avcodec_free_context(&context);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);

  return WaveFile({.tag = 0x50,
                   .channels = channelsOfParts.front(),
                   .sampleRate = 44100,
                   .bytesPerSecond = 128000 / 8,
                   .blockAlign = 1,
                   .bitsPerSample = 0},
                  audio);
}

}  // namespace testhelpers
