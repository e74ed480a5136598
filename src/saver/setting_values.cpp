/*
 * Shifts a stored effect number by one and refuses counts above a given limit.
 */
#include "saver/setting_values.h"

#include <string>

#include "base/exceptions.h"

namespace saver {

std::int32_t EffectTypeOf(std::int32_t storedType) {
  // Adding as unsigned makes 2147483647 wrap to -2147483648 instead of overflowing a signed
  // integer.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(storedType) + 1u);
}

std::int32_t CountAtMost(const package::TSettingKey& key, std::int32_t count, int limit, int first) {
  if (count > limit)
    throw base::EConvertError("'" + std::to_string(count) + "' is out of range for " + package::NumberedKey(key, first) +
                              " (at most " + std::to_string(limit) + ")");
  return count;
}

}  // namespace saver
