/*
 * Decodes the first picture of an image file with FFmpeg and makes an RGB image of the size a fit
 * asks for, turned by a given EXIF orientation. ReadPhoto scales the decoder's planes straight to
 * the target size and turns the result last. It takes the orientation as an argument, and
 * ExifOrientation is the separate step that finds it. CoverCrop runs the same scaler over part of
 * an image already in memory. The FFmpeg objects sit in owning pointers, so an exception midway
 * releases them.
 */
#include "saverpack/photo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

#include "saverpack/items.h"

namespace saverpack {
namespace {

// Larger pictures are refused before their pixels are allocated.
constexpr int kMaxSide = 30000;

// FFmpeg's free functions take the address of a pointer so that they can null it. The deleter
// passes the address of its own copy, which is enough because the unique_ptr drops its pointer
// itself.
template <class T, void (*Free)(T**)>
struct TFreeWith {
  void operator()(T* p) const { Free(&p); }
};
using TFormat = std::unique_ptr<AVFormatContext, TFreeWith<AVFormatContext, avformat_close_input>>;
using TCodec = std::unique_ptr<AVCodecContext, TFreeWith<AVCodecContext, avcodec_free_context>>;
using TFrame = std::unique_ptr<AVFrame, TFreeWith<AVFrame, av_frame_free>>;
using TPacket = std::unique_ptr<AVPacket, TFreeWith<AVPacket, av_packet_free>>;
struct TScaleFree {
  void operator()(SwsContext* p) const { sws_freeContext(p); }
};
using TScaler = std::unique_ptr<SwsContext, TScaleFree>;

EPackError NotAPicture(const std::string& path) { return EPackError(path + " is no picture this system can read"); }

// The first picture of the file, as the decoder gives it.
TFrame DecodeFirstFrame(const std::string& path) {
  // The log level is global to the process, so this also silences later FFmpeg work; failures here
  // are told by exceptions.
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) throw NotAPicture(path);
  // Ownership is taken only after a successful open, since a failed avformat_open_input frees the
  // context itself.
  TFormat format(opened);
  const AVCodec* decoder = nullptr;
  if (avformat_find_stream_info(format.get(), nullptr) < 0) throw NotAPicture(path);
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) throw NotAPicture(path);
  TCodec codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0 ||
      avcodec_open2(codec.get(), decoder, nullptr) < 0)
    throw NotAPicture(path);
  TFrame frame(av_frame_alloc());
  TPacket packet(av_packet_alloc());
  bool ended = false;
  // The decoder is asked for a frame before it is fed, and gets another packet only when it
  // answers EAGAIN. At the end of the file a null packet makes it give out frames it still holds;
  // if it has none after that, the file counts as no picture.
  while (true) {
    const int received = avcodec_receive_frame(codec.get(), frame.get());
    if (received == 0) return frame;
    if (received != AVERROR(EAGAIN) || ended) throw NotAPicture(path);
    if (av_read_frame(format.get(), packet.get()) < 0) {
      ended = true;
      avcodec_send_packet(codec.get(), nullptr);
      continue;
    }
    if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
    // Packets of other streams hold a reference too, so this stands outside the stream test.
    av_packet_unref(packet.get());
  }
}

// Scales part of a frame's planes to an RGB picture.
TRgbImage Scale(const std::uint8_t* const planes[], const int strides[], AVPixelFormat format, int width, int height,
                int toWidth, int toHeight) {
  TScaler scaler(sws_getContext(width, height, format, toWidth, toHeight, AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr,
                                nullptr));
  if (!scaler) throw EPackError("cannot convert a picture of this kind");
  TRgbImage image(toWidth, toHeight);
  std::uint8_t* out[] = {image.Pixels.data()};
  const int outStride[] = {toWidth * 3};
  sws_scale(scaler.get(), planes, strides, 0, height, out, outStride);
  return image;
}

}  // namespace

// Gives 1, the upright orientation, when the file has no EXIF data, no usable entry or a value
// outside 1 to 8.
int ExifOrientation(const std::string& path) {
  ExifData* data = exif_data_new_from_file(path.c_str());
  if (!data) return 1;
  int orientation = 1;
  ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2)
    orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
  exif_data_unref(data);
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

TPhoto ReadPhoto(const std::string& path, int orientation, TFit fit) {
  const TFrame frame = DecodeFirstFrame(path);
  const int width = frame->width, height = frame->height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    throw EPackError(path + " is " + std::to_string(width) + " x " + std::to_string(height) + ": too large a picture");
  // This is the size before the turn, as Orient runs on the scaled picture.
  const TScaledSize size = FittedSize(width, height, orientation, fit);
  const TRgbImage scaled = Scale(frame->data, frame->linesize, AVPixelFormat(frame->format), width, height, size.Width,
                                 size.Height);
  return {Orient(scaled, orientation), size.Scaled};
}

TRgbImage CoverCrop(const TRgbImage& image, int width, int height) {
  const TArea crop = CoverArea(image, width, height);
  // The crop copies nothing: the plane starts at the crop's first pixel and keeps the full row
  // stride. With an image 400 wide and a crop 300 wide, the scaler reads 900 bytes of each row and
  // steps on by 1200.
  const std::uint8_t* planes[] = {image.At(crop.Left, crop.Top)};
  const int strides[] = {image.Width * 3};
  return Scale(planes, strides, AV_PIX_FMT_RGB24, crop.Width, crop.Height, width, height);
}

}  // namespace saverpack
