#include "package/settings_keys.h"

#include <algorithm>
#include <cctype>

#include "package/format.h"
#include "package/keys.h"

namespace package {
namespace {

using enum TKeyType;
using enum TKeyNumbers;
using enum TKeyGroup;

constexpr const char* kConversionError = "error \"'<value>' is not a valid integer value\"";
constexpr const char* kOff = "off";

constexpr TGroupInfo kGroups[] = {
    {kgGeneral, "General", "", "Read by the saver as it starts, and by the dialog."},
    {kgDialog, "Dialog texts", "", "Read by the configuration dialog."},
    {kgStartUp, "Start-up picture", "", "Read unless \"StartUpImage\" is \"false\"."},
    {kgBackgrounds, "Backgrounds", "BgEnabled", "One set per picture N, from 0 to \"BgImgCount\" - 1."},
    {kgLogos, "Logos", "ImageScr", "One set per logo i, from 0 to \"NumberOfLogos\" - 1."},
    {kgLogoPictures, "Logo pictures", "ImageScr",
     "One set per picture j of logo i, from 0 to \"NumberLogo<i>\" - 1; none for a logo without pictures."},
    {kgVideo, "Video", "VideoScr", "One video window; its motion values work as a logo's."},
    {kgMusic, "Music", "AudioEnabled", "One set per track n, from 0 to \"AudioNo\" - 1, played in turn without end."},
};

// Timers of the threaded kind count milliseconds in 16 bits.
constexpr std::int32_t kTimer16 = 65535;

constexpr TSettingKey kKeys[] = {
    {"BgEnabled", knNone, ktTrue, kgGeneral, 0, 0, "the background slideshow runs", "off: the background stays black",
     "the dialog's full-screen box stretches every picture over the screen"},
    {"BgImgCount", knNone, ktInt, kgGeneral, 0, format::kMaxBackgrounds, "number of background pictures", kConversionError},
    {"ImageScr", knNone, ktTrue, kgGeneral, 0, 0, "logos move over the background", kOff},
    {"NumberOfLogos", knNone, ktInt, kgGeneral, 0, format::kMaxLogos, "number of logos", kConversionError},
    {"VideoScr", knNone, ktTrue, kgGeneral, 0, 0, "the video plays in a moving window", kOff},
    {"AudioEnabled", knNone, ktTrue, kgGeneral, 0, 0, "the music tracks play", kOff, "the dialog's Mute box switches the music off"},
    {"AudioNo", knNone, ktInt, kgGeneral, 0, kMaxTracks, "number of music tracks", kConversionError},
    {"StartUpImage", knNone, ktNotFalse, kgGeneral, 0, 0, "a start-up picture is shown first", "shown"},
    {"Quality", knNone, ktTrue, kgGeneral, 0, 0, "slower, better decoding on displays of 256 colours or fewer", kOff},
    {"ConfigBitmap", knNone, ktFile, kgDialog, 0, 0, "the dialog's information picture, a JPEG of 311 x 69 pixels",
     "the dialog shows an error"},
    {"ShowGeneral", knNone, ktTrue, kgDialog, 0, 0, "the dialog opens on its General page", "the Information page"},
    {"AllowBgFullScreen", knNone, ktNotFalse, kgDialog, 0, 0, "the dialog offers the full-screen background box",
     "offered"},
    {"TextUnderBitmap", knNone, ktText, kgDialog, 0, 0, "the line under the information picture", "empty"},
    {"Text1", knNone, ktText, kgDialog, 0, 0, "first information line (bold, underlined)", "empty"},
    {"Text2", knNone, ktText, kgDialog, 0, 0, "second information line", "empty"},
    {"Text3", knNone, ktText, kgDialog, 0, 0, "third information line", "empty"},
    {"Text4", knNone, ktText, kgDialog, 0, 0, "fourth information line", "empty"},
    {"StartUpFile", knNone, ktFile, kgStartUp, 0, 0, "the start-up picture, a JPEG", "the saver shows an error"},
    {"StartUpDisplayTime", knNone, ktInt, kgStartUp, 0, kTimer16, "milliseconds the start-up picture stays",
     kConversionError},
    {"StartUpTransitionSpeed", knNone, ktInt, kgStartUp, -kAnyInt - 1, kAnyInt, "stored only: the start-up picture appears in one step",
     kConversionError},
    {"StartUpTransitionType", knNone, ktInt, kgStartUp, 0, 38, "stored only: the start-up picture appears in one step",
     kConversionError},
    {"BgFileName", knBackground, ktFile, kgBackgrounds, 0, 0, "the picture, a JPEG", "the saver shows an error"},
    {"BgImgSpeed", knBackground, ktInt, kgBackgrounds, 1, kAnyInt, "milliseconds per transition step",
     kConversionError},
    {"BgImgTrnTime", knBackground, ktInt, kgBackgrounds, 0, kAnyInt,
     "milliseconds the picture stays after its transition (0: for good)", kConversionError},
    {"BgTranstype", knBackground, ktInt, kgBackgrounds, 0, 38, "the transition that brings the picture in",
     kConversionError},
    {"BgPosX", knBackground, ktInt, kgBackgrounds, -kAnyInt - 1, kAnyInt,
     "horizontal offset from the centre, in units of 2 pixels", kConversionError},
    {"BgPosY", knBackground, ktInt, kgBackgrounds, -kAnyInt - 1, kAnyInt,
     "vertical offset from the centre, in units of 2 pixels", kConversionError},
    {"BgBlockX", knBackground, ktInt, kgBackgrounds, 1, 4096, "block width of the block transitions 28 to 31",
     kConversionError},
    {"BgBlockY", knBackground, ktInt, kgBackgrounds, 1, 4096, "block height of the block transitions 28 to 31",
     kConversionError},
    {"BgColorR", knBackground, ktInt, kgBackgrounds, 0, 255, "red of the colour around the picture", kConversionError},
    {"BgColorG", knBackground, ktInt, kgBackgrounds, 0, 255, "green of the colour around the picture",
     kConversionError},
    {"BgColorB", knBackground, ktInt, kgBackgrounds, 0, 255, "blue of the colour around the picture", kConversionError},
    {"UseFullScreen", knBackground, ktTrue, kgBackgrounds, 0, 0,
     "the picture and the colour around it are animated as one screen-sized picture", kOff},
    {"BgTiled", knBackground, ktTrue, kgBackgrounds, 0, 0, "the picture is repeated over the whole screen", kOff},
    {"BgMoved", knBackground, ktTrue, kgBackgrounds, 0, 0, "tiles are laid like bricks", kOff},
    {"BgHV", knBackground, ktTrue, kgBackgrounds, 0, 0, "the brick offset shifts rows (on) or columns (off)", kOff},
    {"BigWidthLogo", knLogo, ktInt, kgLogos, 1, 4096, "width of the logo's box in pixels", kConversionError},
    {"BigHeightLogo", knLogo, ktInt, kgLogos, 1, 4096, "height of the logo's box in pixels", kConversionError},
    {"NumberLogo", knLogo, ktInt, kgLogos, 0, format::kMaxLogoPictures, "number of pictures the logo cycles through (0: never shown)",
     kConversionError},
    {"EffectLogo", knLogo, ktInt, kgLogos, 0, 6, "motion kind", kConversionError},
    {"Option1Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "horizontal size value, in 1/281 of the screen width",
     kConversionError},
    {"Option2Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "vertical size value, in 1/193 of the screen height",
     kConversionError},
    {"Option3Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "first speed value of the motion kind",
     kConversionError, "the dialog's H-Step bar (1 to 10) replaces it"},
    {"Option4Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "second speed value of the motion kind",
     kConversionError, "the dialog's V-Step bar (1 to 10) replaces it"},
    {"Option5Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "third speed value (Lissajous phase speed)",
     kConversionError},
    {"Option6Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError},
    {"Option7Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError},
    {"Option8Logo", knLogo, ktInt, kgLogos, 1, kTimer16, "milliseconds between two motion steps", kConversionError,
     "the dialog's Speed bar (25 to 1000) replaces it"},
    {"Option10Logo", knLogo, ktTrue, kgLogos, 0, 0, "first variant flag of the motion kind", kOff},
    {"Option11Logo", knLogo, ktTrue, kgLogos, 0, 0, "second variant flag of the motion kind", kOff},
    {"Option12Logo", knLogo, ktTrue, kgLogos, 0, 0, "third variant flag of the motion kind", kOff},
    {"Option13Logo", knLogo, ktTrue, kgLogos, 0, 0, "read, not used", kOff},
    {"LogoMaskEnabled", knLogo, ktTrue, kgLogos, 0, 0, "the logo is drawn through masks", kOff},
    {"ImageFile", knLogoPicture, ktFile, kgLogoPictures, 0, 0, "the picture, a JPEG", "the saver shows an error"},
    {"MaskFile", knLogoPicture, ktFile, kgLogoPictures, 0, 0, "the picture's own mask, a JPEG (black where the logo shows)",
     "the saver shows an error"},
    {"MaskEnabled", knLogoPicture, ktTrue, kgLogoPictures, 0, 0, "the picture has its own mask picture",
     "off: the default mask"},
    {"ImageVid", knLogoPicture, ktTrue, kgLogoPictures, 0, 0, "read, not used", kOff},
    {"TransitionType", knLogoPicture, ktInt, kgLogoPictures, 0, 38, "the transition that brings the picture in",
     kConversionError},
    {"TransitionSpeed", knLogoPicture, ktInt, kgLogoPictures, 1, kTimer16, "milliseconds per transition step",
     kConversionError},
    {"DisplayTime", knLogoPicture, ktInt, kgLogoPictures, 0, kAnyInt,
     "milliseconds the picture stays after its transition (0: for good)", kConversionError},
    {"LogoWidth", knLogoPicture, ktInt, kgLogoPictures, 0, 4096, "width of the picture inside the box",
     kConversionError},
    {"LogoHeight", knLogoPicture, ktInt, kgLogoPictures, 0, 4096, "height of the picture inside the box",
     kConversionError},
    {"VideoFile", knNone, ktFile, kgVideo, 0, 0, "the video clip, an AVI file", "the saver shows an error"},
    {"VidEffect", knNone, ktInt, kgVideo, 0, 6, "motion kind of the window (0: still)", kConversionError},
    {"VidOption1", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option1Logo, in whole 1/281 of the screen width",
     kConversionError},
    {"VidOption2", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option2Logo, in whole 1/193 of the screen height",
     kConversionError},
    {"VidOption3", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option3Logo", kConversionError,
     "the dialog's H-Step bar (1 to 10) replaces it"},
    {"VidOption4", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option4Logo", kConversionError,
     "the dialog's V-Step bar (1 to 10) replaces it"},
    {"VidOption5", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option5Logo", kConversionError},
    {"VidOption6", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError},
    {"VidOption7", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError},
    {"VidOption8", knNone, ktInt, kgVideo, 1, kTimer16, "milliseconds between two motion steps", kConversionError,
     "the dialog's Speed bar (25 to 1000) replaces it"},
    {"VidOption10", knNone, ktTrue, kgVideo, 0, 0, "as Option10Logo", kOff},
    {"VidOption11", knNone, ktTrue, kgVideo, 0, 0, "as Option11Logo", kOff},
    {"VidOption12", knNone, ktTrue, kgVideo, 0, 0, "as Option12Logo", kOff},
    {"VidOption13", knNone, ktTrue, kgVideo, 0, 0, "read, not used", kOff},
    {"VidHSize", knNone, ktInt, kgVideo, 1, 16384, "width of the video window in pixels", kConversionError},
    {"VidVSize", knNone, ktInt, kgVideo, 1, 16384, "height of the video window in pixels", kConversionError},
    {"VidPosX", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "horizontal offset of the window from the centre",
     kConversionError},
    {"VidPosY", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "vertical offset of the window from the centre",
     kConversionError},
    {"AudioFile", knTrack, ktFile, kgMusic, 0, 0, "the track: a MIDI (.mid, .rmi) or wave (.wav) file",
     "no extension: the saver shows the device's error"},
    {"TimeBetweenTracks", knTrack, ktInt, kgMusic, 0, 65, "seconds of silence after the track", 
     "error \"'<value>' is not a valid integer value\"; the music stops"},
};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// A decimal number without leading zeros at the start of text; its length, or 0.
std::size_t NumberAt(std::string_view text, int& value) {
  std::size_t length = 0;
  while (length < text.size() && length < 6 && std::isdigit(static_cast<unsigned char>(text[length]))) ++length;
  if (length == 0 || (length > 1 && text[0] == '0')) return 0;
  value = std::stoi(std::string(text.substr(0, length)));
  return length;
}

bool MatchNumbers(const TSettingKey& key, std::string_view rest, TKeyMatch& match) {
  if (key.Numbers == knNone) return rest.empty();
  const std::size_t first = NumberAt(rest, match.First);
  if (first == 0) return false;
  rest.remove_prefix(first);
  if (key.Numbers != knLogoPicture) return rest.empty();
  if (rest.size() < 4 || !SameText(rest.substr(0, 4), "Logo")) return false;
  rest.remove_prefix(4);
  const std::size_t second = NumberAt(rest, match.Second);
  return second != 0 && second == rest.size();
}

}  // namespace

std::span<const TGroupInfo> SettingGroups() { return kGroups; }
std::span<const TSettingKey> SettingKeys() { return kKeys; }

const TGroupInfo& GroupInfo(TKeyGroup group) {
  return *std::find_if(std::begin(kGroups), std::end(kGroups), [group](const TGroupInfo& g) { return g.Group == group; });
}

std::string NumberedKey(const TSettingKey& key, int first, int second) {
  switch (key.Numbers) {
    case knNone: return key.Name;
    case knLogoPicture: return Key(key.Name, first, "Logo", second);
    default: return Key(key.Name, first);
  }
}

std::string KeyPattern(const TSettingKey& key) {
  static const char* const kSuffix[] = {"", "<N>", "<n>", "<i>", "<j>Logo<i>"};
  return key.Name + std::string(kSuffix[int(key.Numbers)]);
}

TKeyMatch MatchSettingKey(std::string_view name) {
  for (const TSettingKey& key : kKeys) {
    const std::string_view base(key.Name);
    if (name.size() < base.size() || !SameText(name.substr(0, base.size()), base)) continue;
    TKeyMatch match{&key};
    if (MatchNumbers(key, name.substr(base.size()), match)) return match;
  }
  return {};
}

}  // namespace package
