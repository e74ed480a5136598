/*
 * Parses a video size by splitting at the first "x", then checks the form before the range.
 */
#include "video.h"

#include <cstdint>

#include "base/intconv.h"
#include "items.h"

namespace saverpack {

void ParseVideoSize(const std::string& text, TVideoOptions& options) {
  const std::size_t x = text.find('x');
  std::int32_t width = 0, height = 0;
  // The character check also turns away signs and spaces, whatever the number parser accepts.
  if (x == std::string::npos || !base::TryStrToInt(text.substr(0, x), width) ||
      !base::TryStrToInt(text.substr(x + 1), height) || text.find_first_not_of("0123456789x") != std::string::npos)
    throw EPackError("--size wants WIDTHxHEIGHT, not '" + text + "'");
  if (width < 2 || height < 2 || width > kMaxVideoSide || height > kMaxVideoSide || width % 2 || height % 2)
    throw EPackError("--size " + text + ": each side must be even and 2 to " + std::to_string(kMaxVideoSide));
  // Stored only after both checks, so a throw leaves the options unchanged.
  options.Width = width;
  options.Height = height;
}

}  // namespace saverpack
