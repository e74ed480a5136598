#pragma once
#include <cstddef>
#include <string>

#include "base/streams.h"

namespace testhelpers {

// What was written to the stream, as text.
inline std::string StreamText(base::TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

}  // namespace testhelpers
