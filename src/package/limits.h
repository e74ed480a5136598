#pragma once
// The sizes of the engine's tables, which bound the counts of a saver's settings.

namespace package::format {

// The engine's tables. A count setting beyond its table is an error.
inline constexpr int kMaxBackgrounds = 100;  // "BgImgCount"
inline constexpr int kMaxLogos = 11;         // "NumberOfLogos"
inline constexpr int kMaxLogoPictures = 11;  // "NumberLogo" + i
// The preferences hold motion entries for logo numbers 0 to 9 (the video's as logo 0), and the
// dialog shows that many.
inline constexpr int kPrefsLogoCount = 10;

}  // namespace package::format
