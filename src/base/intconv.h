#pragma once
#include <cstdint>
#include <string_view>

namespace base {

// The library's integer conversion: optional leading blanks, then an optional sign and decimal
// digits, or "$", "x", "X", "0x", "0X" and up to eight hexadecimal digits (wrapping to 32 bits,
// so "$FFFFFFFF" is -1). Nothing may follow. Raises EConvertError naming the text otherwise.
std::int32_t StrToInt(std::string_view text);

// The same rules without the exception.
bool TryStrToInt(std::string_view text, std::int32_t& value);

}  // namespace base
