#pragma once
// Settings values turned into the window's own numbers, with the checks that keep them inside
// its tables.
#include <cstdint>

#include "package/settings_keys.h"

namespace saver {

namespace keys = package::keys;

// The settings count transitions from 0, the effects from 1; the sum wraps as 32-bit integers
// do, so no stored value can overflow.
std::int32_t EffectTypeOf(std::int32_t storedType);

// The count itself when it is at most limit; above it raises EConvertError naming the key (with
// its number) and the limit, so no table is written past its end.
std::int32_t CountAtMost(const package::TSettingKey& key, std::int32_t count, int limit, int first = 0);

}  // namespace saver
