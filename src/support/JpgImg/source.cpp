/*
 * Lends libjpeg a stream by pointing the decompressor at the source manager inside StreamSource,
 * whose callbacks refill one buffer and hand out pointers into it. The comment handler draws on
 * the same manager, so a marker split across two refills is still read whole. The source must be
 * attached before the library reads the header.
 */
#include "support/JpgImg/source.h"

#include <jerror.h>

#include <cstddef>

namespace support {
namespace {

// The length field counts its own two bytes.
constexpr int kMarkerLengthSize = 2;

// Refills just before a byte is needed; false means that the refill gave nothing.
bool NextByte(j_decompress_ptr cinfo, int& byte) {
  jpeg_source_mgr* src = cinfo->src;
  if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) return false;
  byte = *src->next_input_byte++;
  --src->bytes_in_buffer;
  return true;
}

boolean SkipCommentMarker(j_decompress_ptr cinfo) {
  int high = 0, low = 0;
  if (!NextByte(cinfo, high) || !NextByte(cinfo, low)) return FALSE;
  // High byte first: 0x01 0x02 is 258, which leaves 256 bytes to skip.
  const long length = (high << 8) | low;
  if (length > kMarkerLengthSize) (*cinfo->src->skip_input_data)(cinfo, length - kMarkerLengthSize);
  return TRUE;
}

}  // namespace

StreamSource::StreamSource(jpeg_decompress_struct& cinfo, base::TStream& stream) : stream_(&stream) {
  static_assert(offsetof(StreamSource, pub_) == 0);
  pub_.init_source = Ignore;
  pub_.fill_input_buffer = FillInputBuffer;
  pub_.skip_input_data = SkipInputData;
  pub_.resync_to_restart = jpeg_resync_to_restart;
  pub_.term_source = Ignore;
  cinfo.src = &pub_;
}

// Out of data at the very start is fatal; later it is a warning, and an end-of-image marker
// lets the decoder finish the picture with what it has.
boolean StreamSource::FillInputBuffer(j_decompress_ptr cinfo) {
  // The cast is valid because pub_ lies at offset 0, which the constructor asserts.
  auto* self = reinterpret_cast<StreamSource*>(cinfo->src);
  std::int64_t count = self->stream_->Read(self->buffer_, kBufferSize);
  if (count <= 0) {
    if (self->startOfFile_) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    self->buffer_[0] = 0xFF;
    self->buffer_[1] = JPEG_EOI;
    count = 2;
  }
  self->pub_.next_input_byte = self->buffer_;
  self->pub_.bytes_in_buffer = static_cast<std::size_t>(count);
  self->startOfFile_ = false;
  return TRUE;
}

void StreamSource::SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  // With 10 bytes buffered and 25 to skip, 15 are left after the first refill. At the stream's end
  // a refill still supplies two bytes, so the loop ends.
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    (*src->fill_input_buffer)(cinfo);
  }
  if (count > 0) {
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
  }
}

void InstallCommentHandler(jpeg_decompress_struct& cinfo) {
  jpeg_set_marker_processor(&cinfo, JPEG_COM, SkipCommentMarker);
}

}  // namespace support
