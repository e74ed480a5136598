// The settings text alone: loaded as a line list from a stream, then looked up by name and
// converted as the saver converts its integer settings.
#include <cstdint>

#include "base/exceptions.h"
#include "base/intconv.h"
#include "base/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  base::TMemoryStream stream;
  stream.Write(data, static_cast<std::int64_t>(size));
  stream.SetPosition(0);
  base::TStringList settings;
  settings.LoadFromStream(stream);
  for (const char* key : {"BgImgCount", "bgimgcount", "", "=", "Text1", "NumberOfLogos"}) {
    try {
      base::StrToInt(settings.Values(key));
    } catch (const base::EConvertError&) {
    }
  }
  return 0;
}
