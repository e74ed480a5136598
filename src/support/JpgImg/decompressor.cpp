#include "support/JpgImg/decompressor.h"

#include <string>

#include "base/exceptions.h"

namespace support {

Decompressor::Decompressor() {
  cinfo_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.trace_level = 0;
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.output_message = OutputMessage;
  Run([](j_decompress_ptr cinfo) { jpeg_create_decompress(cinfo); });
  created_ = true;
}

Decompressor::~Decompressor() {
  if (created_) jpeg_destroy_decompress(&cinfo_);
}

void Decompressor::ErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void Decompressor::Fail() {
  if (!created_) jpeg_destroy_decompress(&cinfo_);
  throw base::EJPEGException(errors_.message);
}

}  // namespace support
