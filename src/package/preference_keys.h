#pragma once
// The values the configuration dialog stores in a saver's preferences key, and the saver reads
// back: the full-screen background box, the mute box, and three motion values of each logo
// entry, which replace the content's own.
#include <string>

#include "package/settings_keys.h"

namespace package {

enum class TPreferenceType { ptBool, ptInt };

struct TPreferenceKey {
  const char* Name;  // without its entry number
  bool PerEntry;     // + the logo entry's number, for entries below format::kPrefsLogoCount
  TPreferenceType Type;
  const TSettingKey* Replaces;  // the content's value it stands for; null for none
  const char* Meaning;
};

namespace prefs {

inline constexpr TPreferenceKey BgFullScreen{"BgFullScreen", false, TPreferenceType::ptBool, nullptr,
                                             "every background stretched over the whole screen"};
inline constexpr TPreferenceKey AudioMute{"AudioMute", false, TPreferenceType::ptBool, nullptr, "no music"};
inline constexpr TPreferenceKey Option3Logo{"Option3Logo", true, TPreferenceType::ptInt, &keys::Option3Logo,
                                            "the H-Step bar"};
inline constexpr TPreferenceKey Option4Logo{"Option4Logo", true, TPreferenceType::ptInt, &keys::Option4Logo,
                                            "the V-Step bar"};
inline constexpr TPreferenceKey Option8Logo{"Option8Logo", true, TPreferenceType::ptInt, &keys::Option8Logo,
                                            "the Speed bar"};

}  // namespace prefs

inline constexpr const TPreferenceKey* kPreferenceKeys[] = {&prefs::BgFullScreen, &prefs::AudioMute,
                                                            &prefs::Option3Logo, &prefs::Option4Logo,
                                                            &prefs::Option8Logo};

// The value's name in the key: "AudioMute", "Option8Logo2".
inline std::string PreferenceName(const TPreferenceKey& key, int entry = 0) {
  return key.PerEntry ? key.Name + std::to_string(entry) : std::string(key.Name);
}

}  // namespace package
