#pragma once
// Feeds libjpeg from a stream through a buffer, and skips comment markers.
#include <cstdio>

#include <jpeglib.h>

#include "base/streams.h"

namespace support {

class StreamSource {
public:
  // libjpeg decodes entropy-coded data on its fast path only while several kilobytes per MCU
  // are buffered; a 4096-byte buffer leaves it on the slow path for most of each refill.
  static constexpr int kBufferSize = 65536;

  // Makes the decompressor read the stream from its position; the source must outlive it.
  StreamSource(jpeg_decompress_struct& cinfo, base::TStream& stream);
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;

private:
  static boolean FillInputBuffer(j_decompress_ptr cinfo);
  static void SkipInputData(j_decompress_ptr cinfo, long count);
  static void Ignore(j_decompress_ptr) {}

  jpeg_source_mgr pub_{};  // first member: libjpeg hands back a pointer to it
  base::TStream* stream_;
  bool startOfFile_ = true;
  JOCTET buffer_[kBufferSize];
};

// Comment markers carry nothing the picture needs: read their length and skip their bytes.
void InstallCommentHandler(jpeg_decompress_struct& cinfo);

}  // namespace support
