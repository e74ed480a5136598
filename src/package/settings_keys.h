#pragma once
// Every key of a saver's settings text, described once: its name and numbering, its type and
// range, when the saver or its dialog reads it, and what a missing or malformed value does.
// The saver and its dialog read their keys through these rows; saverpack's checker and the
// author's manual are made from them.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "package/limits.h"

namespace package {

// How the value is read.
enum class TKeyType {
  ktInt,       // the integer conversion: empty or malformed text is an error
  ktTrue,      // on only for the exact text "true"
  ktNotFalse,  // on unless the exact text "false"
  ktText,      // shown as it stands
  ktFile,      // a file name for saverpack; only its extension matters to the saver
};

// Which numbers a key carries, and so how many of it the saver reads.
enum class TKeyNumbers {
  knNone,
  knBackground,   // + N, for N below "BgImgCount"
  knTrack,        // + n, for n below "AudioNo"
  knLogo,         // + i, for i below "NumberOfLogos"
  knLogoPicture,  // + j + "Logo" + i, for j below "NumberLogo" + i
};

// The groups of the manual; each but the first two is read only when its switch is on.
enum class TKeyGroup { kgGeneral, kgDialog, kgStartUp, kgBackgrounds, kgLogos, kgLogoPictures, kgVideo, kgMusic };

// The engine has no table of tracks; the saver maker stops at this many.
inline constexpr int kMaxTracks = 1000;

inline constexpr std::int32_t kAnyInt = std::numeric_limits<std::int32_t>::max();

// What the saver does with a value outside a key's range, so the checker and the manual say it.
enum class TBeyondRule {
  brAny,      // no range: every value is used as it is
  brError,    // the saver stops with an error
  brCliff,    // the saver stalls, freezes or draws nothing: Beyond says what
  brBlock,    // as brCliff, but only while the picture comes in by a block transition
  brCount,    // above Max the saver stops with an error (its table ends); below Min it counts none
  brTimer16,  // milliseconds kept to their low 16 bits; a timer of 0 never ticks: Beyond says what stops
  brPause16,  // seconds made milliseconds and 100 added, kept to 16 bits
  brLowByte,  // only the low 8 bits count
  brCopes,    // used as it is: Beyond says to what effect
};

struct TSettingKey {
  const char* Name;  // without its numbers: "BgImgSpeed", "TransitionType"
  TKeyNumbers Numbers;
  TKeyType Type;
  TKeyGroup Group;
  std::int32_t Min = -kAnyInt - 1;
  std::int32_t Max = kAnyInt;
  const char* Meaning = "";
  const char* Missing = "";               // what a missing or malformed value does
  const char* Preference = "";            // what the dialog's preferences do to it, if anything
  TBeyondRule Rule = TBeyondRule::brAny;  // what the saver makes of a value outside Min to Max
  const char* Beyond = "";                // what then happens, in the saver's terms
  // A key of this engine's own: other engines ignore it, and a package with it stays valid.
  bool Extension = false;
};

namespace keys {

using enum TKeyType;
using enum TKeyNumbers;
using enum TKeyGroup;

inline constexpr const char* kConversionError = "error \"'<value>' is not a valid integer value\"";
inline constexpr const char* kOff = "off";
// Timers of the threaded kind count milliseconds in 16 bits.
inline constexpr std::int32_t kTimer16 = 65535;

inline constexpr TSettingKey BgEnabled{
    "BgEnabled", knNone, ktTrue, kgGeneral, 0, 0, "the background slideshow runs", "off: the background stays black",
    "the dialog's full-screen box stretches every picture over the screen"};
inline constexpr TSettingKey BgImgCount{
    "BgImgCount", knNone, ktInt, kgGeneral, 0, format::kMaxBackgrounds, "number of background pictures",
    kConversionError, "", TBeyondRule::brCount, "none: the background stays black"};
inline constexpr TSettingKey ImageScr{
    "ImageScr", knNone, ktTrue, kgGeneral, 0, 0, "logos move over the background", kOff};
inline constexpr TSettingKey NumberOfLogos{
    "NumberOfLogos", knNone, ktInt, kgGeneral, 0, format::kMaxLogos, "number of logos", kConversionError, "",
    TBeyondRule::brCount, "none: no logo shows"};
inline constexpr TSettingKey VideoScr{
    "VideoScr", knNone, ktTrue, kgGeneral, 0, 0, "the video plays in a moving window", kOff};
inline constexpr TSettingKey AudioEnabled{
    "AudioEnabled", knNone, ktTrue, kgGeneral, 0, 0, "the music tracks play", kOff,
    "the dialog's Mute box switches the music off"};
inline constexpr TSettingKey AudioNo{
    "AudioNo", knNone, ktInt, kgGeneral, 0, kMaxTracks, "number of music tracks", kConversionError, "",
    TBeyondRule::brError, "saverpack build packs at most 1000 tracks"};
inline constexpr TSettingKey StartUpImage{
    "StartUpImage", knNone, ktNotFalse, kgGeneral, 0, 0, "a start-up picture is shown first", "shown"};
inline constexpr TSettingKey Quality{
    "Quality", knNone, ktTrue, kgGeneral, 0, 0, "slower, better decoding on displays of 256 colours or fewer", kOff};
inline constexpr TSettingKey ConfigBitmap{
    "ConfigBitmap", knNone, ktFile, kgDialog, 0, 0, "the dialog's information picture, a JPEG of 311 x 69 pixels",
    "the dialog shows an error"};
inline constexpr TSettingKey ShowGeneral{
    "ShowGeneral", knNone, ktTrue, kgDialog, 0, 0, "the dialog opens on its General page", "the Information page"};
inline constexpr TSettingKey AllowBgFullScreen{
    "AllowBgFullScreen", knNone, ktNotFalse, kgDialog, 0, 0, "the dialog offers the full-screen background box",
    "offered"};
inline constexpr TSettingKey TextUnderBitmap{
    "TextUnderBitmap", knNone, ktText, kgDialog, 0, 0, "the line under the information picture", "empty"};
inline constexpr TSettingKey Text1{
    "Text1", knNone, ktText, kgDialog, 0, 0, "first information line (bold, underlined)", "empty"};
inline constexpr TSettingKey Text2{"Text2", knNone, ktText, kgDialog, 0, 0, "second information line", "empty"};
inline constexpr TSettingKey Text3{"Text3", knNone, ktText, kgDialog, 0, 0, "third information line", "empty"};
inline constexpr TSettingKey Text4{"Text4", knNone, ktText, kgDialog, 0, 0, "fourth information line", "empty"};
inline constexpr TSettingKey StartUpFile{
    "StartUpFile", knNone, ktFile, kgStartUp, 0, 0, "the start-up picture, a JPEG", "the saver shows an error"};
inline constexpr TSettingKey StartUpDisplayTime{
    "StartUpDisplayTime", knNone, ktInt, kgStartUp, 1, kTimer16, "milliseconds the start-up picture stays",
    kConversionError, "", TBeyondRule::brTimer16, "the saver stays on the start-up picture for good"};
inline constexpr TSettingKey StartUpTransitionSpeed{
    "StartUpTransitionSpeed", knNone, ktInt, kgStartUp, -kAnyInt - 1, kAnyInt,
    "stored only: the start-up picture appears in one step", kConversionError};
inline constexpr TSettingKey StartUpTransitionType{
    "StartUpTransitionType", knNone, ktInt, kgStartUp, -kAnyInt - 1, kAnyInt,
    "stored only: the start-up picture appears in one step", kConversionError};
inline constexpr TSettingKey BgFileName{
    "BgFileName", knBackground, ktFile, kgBackgrounds, 0, 0, "the picture, a JPEG", "the saver shows an error"};
inline constexpr TSettingKey BgImgSpeed{
    "BgImgSpeed", knBackground, ktInt, kgBackgrounds, 1, kAnyInt, "milliseconds per transition step", kConversionError,
    "", TBeyondRule::brCliff, "the slideshow stalls in this picture's transition for good"};
inline constexpr TSettingKey BgImgTrnTime{
    "BgImgTrnTime", knBackground, ktInt, kgBackgrounds, 0, kAnyInt,
    "milliseconds the picture stays after its transition (0: for good)", kConversionError, "", TBeyondRule::brCopes,
    "the timer takes it as about 49 days: the picture stays for good"};
inline constexpr TSettingKey BgTranstype{
    "BgTranstype", knBackground, ktInt, kgBackgrounds, 0, 38, "the transition that brings the picture in",
    kConversionError, "", TBeyondRule::brCliff,
    "there is no such transition: the slideshow stalls on this picture for good"};
inline constexpr TSettingKey BgPosX{
    "BgPosX", knBackground, ktInt, kgBackgrounds, -kAnyInt - 1, kAnyInt,
    "horizontal offset from the centre, in units of 2 pixels", kConversionError};
inline constexpr TSettingKey BgPosY{
    "BgPosY", knBackground, ktInt, kgBackgrounds, -kAnyInt - 1, kAnyInt,
    "vertical offset from the centre, in units of 2 pixels", kConversionError};
inline constexpr TSettingKey BgBlockX{
    "BgBlockX", knBackground, ktInt, kgBackgrounds, 1, kAnyInt, "block width of the block transitions 28 to 31",
    kConversionError, "", TBeyondRule::brBlock,
    "block transitions of this size never end: the slideshow stalls on this picture for good"};
inline constexpr TSettingKey BgBlockY{
    "BgBlockY", knBackground, ktInt, kgBackgrounds, 1, kAnyInt, "block height of the block transitions 28 to 31",
    kConversionError, "", TBeyondRule::brBlock,
    "block transitions of this size never end: the slideshow stalls on this picture for good"};
inline constexpr TSettingKey BgColorR{
    "BgColorR", knBackground, ktInt, kgBackgrounds, 0, 255, "red of the colour around the picture", kConversionError,
    "", TBeyondRule::brLowByte};
inline constexpr TSettingKey BgColorG{
    "BgColorG", knBackground, ktInt, kgBackgrounds, 0, 255, "green of the colour around the picture", kConversionError,
    "", TBeyondRule::brLowByte};
inline constexpr TSettingKey BgColorB{
    "BgColorB", knBackground, ktInt, kgBackgrounds, 0, 255, "blue of the colour around the picture", kConversionError,
    "", TBeyondRule::brLowByte};
inline constexpr TSettingKey UseFullScreen{
    "UseFullScreen", knBackground, ktTrue, kgBackgrounds, 0, 0,
    "the picture and the colour around it are animated as one screen-sized picture", kOff};
inline constexpr TSettingKey BgTiled{
    "BgTiled", knBackground, ktTrue, kgBackgrounds, 0, 0, "the picture is repeated over the whole screen", kOff};
inline constexpr TSettingKey BgMoved{
    "BgMoved", knBackground, ktTrue, kgBackgrounds, 0, 0, "tiles are laid like bricks", kOff};
inline constexpr TSettingKey BgHV{
    "BgHV", knBackground, ktTrue, kgBackgrounds, 0, 0, "the brick offset shifts rows (on) or columns (off)", kOff};
inline constexpr TSettingKey BgFit{
    "BgFit", knBackground, ktTrue, kgBackgrounds, 0, 0,
    "the picture is scaled to fit the screen, keeping its proportions, centred on the colour around it", kOff, "",
    TBeyondRule::brAny, "", true};
inline constexpr TSettingKey BigWidthLogo{
    "BigWidthLogo", knLogo, ktInt, kgLogos, 1, kAnyInt, "width of the logo's box in pixels", kConversionError, "",
    TBeyondRule::brCliff, "the logo draws nothing"};
inline constexpr TSettingKey BigHeightLogo{
    "BigHeightLogo", knLogo, ktInt, kgLogos, 1, kAnyInt, "height of the logo's box in pixels", kConversionError, "",
    TBeyondRule::brCliff, "the logo draws nothing"};
inline constexpr TSettingKey NumberLogo{
    "NumberLogo", knLogo, ktInt, kgLogos, 0, format::kMaxLogoPictures,
    "number of pictures the logo cycles through (0: never shown)", kConversionError, "", TBeyondRule::brCount,
    "none: the logo never shows"};
inline constexpr TSettingKey EffectLogo{
    "EffectLogo", knLogo, ktInt, kgLogos, 0, 6, "motion kind", kConversionError, "", TBeyondRule::brCliff,
    "there is no such motion kind: the logo stands still"};
inline constexpr TSettingKey Option1Logo{
    "Option1Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt,
    "horizontal size value, in 1/281 of the screen width", kConversionError};
inline constexpr TSettingKey Option2Logo{
    "Option2Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "vertical size value, in 1/193 of the screen height",
    kConversionError};
inline constexpr TSettingKey Option3Logo{
    "Option3Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "first speed value of the motion kind",
    kConversionError, "the dialog's H-Step bar (1 to 10) replaces it"};
inline constexpr TSettingKey Option4Logo{
    "Option4Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "second speed value of the motion kind",
    kConversionError, "the dialog's V-Step bar (1 to 10) replaces it"};
inline constexpr TSettingKey Option5Logo{
    "Option5Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "third speed value (Lissajous phase speed)",
    kConversionError};
inline constexpr TSettingKey Option6Logo{
    "Option6Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError};
inline constexpr TSettingKey Option7Logo{
    "Option7Logo", knLogo, ktInt, kgLogos, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError};
inline constexpr TSettingKey Option8Logo{
    "Option8Logo", knLogo, ktInt, kgLogos, 1, kTimer16, "milliseconds between two motion steps", kConversionError,
    "the dialog's Speed bar (25 to 1000) replaces it", TBeyondRule::brTimer16, "the logo stands still"};
inline constexpr TSettingKey Option10Logo{
    "Option10Logo", knLogo, ktTrue, kgLogos, 0, 0, "first variant flag of the motion kind", kOff};
inline constexpr TSettingKey Option11Logo{
    "Option11Logo", knLogo, ktTrue, kgLogos, 0, 0, "second variant flag of the motion kind", kOff};
inline constexpr TSettingKey Option12Logo{
    "Option12Logo", knLogo, ktTrue, kgLogos, 0, 0, "third variant flag of the motion kind", kOff};
inline constexpr TSettingKey Option13Logo{"Option13Logo", knLogo, ktTrue, kgLogos, 0, 0, "read, not used", kOff};
inline constexpr TSettingKey LogoMaskEnabled{
    "LogoMaskEnabled", knLogo, ktTrue, kgLogos, 0, 0, "the logo is drawn through masks", kOff};
inline constexpr TSettingKey ImageFile{
    "ImageFile", knLogoPicture, ktFile, kgLogoPictures, 0, 0, "the picture, a JPEG", "the saver shows an error"};
inline constexpr TSettingKey MaskFile{
    "MaskFile", knLogoPicture, ktFile, kgLogoPictures, 0, 0,
    "the picture's own mask, a JPEG (black where the logo shows)", "the saver shows an error"};
inline constexpr TSettingKey MaskEnabled{
    "MaskEnabled", knLogoPicture, ktTrue, kgLogoPictures, 0, 0, "the picture has its own mask picture",
    "off: the default mask"};
inline constexpr TSettingKey ImageVid{"ImageVid", knLogoPicture, ktTrue, kgLogoPictures, 0, 0, "read, not used", kOff};
inline constexpr TSettingKey TransitionType{
    "TransitionType", knLogoPicture, ktInt, kgLogoPictures, 0, 38, "the transition that brings the picture in",
    kConversionError, "", TBeyondRule::brCliff,
    "there is no such transition: the logo stalls on this picture for good"};
inline constexpr TSettingKey TransitionSpeed{
    "TransitionSpeed", knLogoPicture, ktInt, kgLogoPictures, 1, kTimer16, "milliseconds per transition step",
    kConversionError, "", TBeyondRule::brTimer16, "the logo stalls in this picture's transition for good"};
inline constexpr TSettingKey DisplayTime{
    "DisplayTime", knLogoPicture, ktInt, kgLogoPictures, 0, kAnyInt,
    "milliseconds the picture stays after its transition (0: for good)", kConversionError, "", TBeyondRule::brCopes,
    "the timer takes it as about 49 days: the picture stays for good"};
inline constexpr TSettingKey LogoWidth{
    "LogoWidth", knLogoPicture, ktInt, kgLogoPictures, 0, 4096, "width of the picture, centred in the box",
    kConversionError};
inline constexpr TSettingKey LogoHeight{
    "LogoHeight", knLogoPicture, ktInt, kgLogoPictures, 0, 4096, "height of the picture, centred in the box",
    kConversionError};
inline constexpr TSettingKey VideoFile{
    "VideoFile", knNone, ktFile, kgVideo, 0, 0, "the video clip, an AVI file", "the saver shows an error"};
inline constexpr TSettingKey VidEffect{
    "VidEffect", knNone, ktInt, kgVideo, 0, 6, "motion kind of the window (0: still)", kConversionError, "",
    TBeyondRule::brCliff, "there is no such motion kind: the video window stands still"};
inline constexpr TSettingKey VidOption1{
    "VidOption1", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option1Logo, in whole 1/281 of the screen width",
    kConversionError};
inline constexpr TSettingKey VidOption2{
    "VidOption2", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option2Logo, in whole 1/193 of the screen height",
    kConversionError};
inline constexpr TSettingKey VidOption3{
    "VidOption3", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option3Logo", kConversionError,
    "the dialog's H-Step bar (1 to 10) replaces it"};
inline constexpr TSettingKey VidOption4{
    "VidOption4", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option4Logo", kConversionError,
    "the dialog's V-Step bar (1 to 10) replaces it"};
inline constexpr TSettingKey VidOption5{
    "VidOption5", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "as Option5Logo", kConversionError};
inline constexpr TSettingKey VidOption6{
    "VidOption6", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError};
inline constexpr TSettingKey VidOption7{
    "VidOption7", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "read, not used", kConversionError};
inline constexpr TSettingKey VidOption8{
    "VidOption8", knNone, ktInt, kgVideo, 1, kTimer16, "milliseconds between two motion steps", kConversionError,
    "the dialog's Speed bar (25 to 1000) replaces it", TBeyondRule::brTimer16, "the video window stands still"};
inline constexpr TSettingKey VidOption10{"VidOption10", knNone, ktTrue, kgVideo, 0, 0, "as Option10Logo", kOff};
inline constexpr TSettingKey VidOption11{"VidOption11", knNone, ktTrue, kgVideo, 0, 0, "as Option11Logo", kOff};
inline constexpr TSettingKey VidOption12{"VidOption12", knNone, ktTrue, kgVideo, 0, 0, "as Option12Logo", kOff};
inline constexpr TSettingKey VidOption13{"VidOption13", knNone, ktTrue, kgVideo, 0, 0, "read, not used", kOff};
inline constexpr TSettingKey VidHSize{
    "VidHSize", knNone, ktInt, kgVideo, 1, kAnyInt, "width of the video window in pixels", kConversionError, "",
    TBeyondRule::brCliff, "the video window has no area: the video is not seen"};
inline constexpr TSettingKey VidVSize{
    "VidVSize", knNone, ktInt, kgVideo, 1, kAnyInt, "height of the video window in pixels", kConversionError, "",
    TBeyondRule::brCliff, "the video window has no area: the video is not seen"};
inline constexpr TSettingKey VidPosX{
    "VidPosX", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "horizontal offset of the window from the centre",
    kConversionError};
inline constexpr TSettingKey VidPosY{
    "VidPosY", knNone, ktInt, kgVideo, -kAnyInt - 1, kAnyInt, "vertical offset of the window from the centre",
    kConversionError};
inline constexpr TSettingKey AudioFile{
    "AudioFile", knTrack, ktFile, kgMusic, 0, 0, "the track: a MIDI (.mid, .rmi) or wave (.wav) file",
    "no extension: the saver shows the device's error"};
inline constexpr TSettingKey TimeBetweenTracks{
    "TimeBetweenTracks", knTrack, ktInt, kgMusic, 0, 65, "seconds of silence after the track",
    "error \"'<value>' is not a valid integer value\"; the music stops", "", TBeyondRule::brPause16};

}  // namespace keys

// Every row, in the order of the manual.
inline constexpr const TSettingKey* kSettingKeys[] = {
    &keys::BgEnabled,
    &keys::BgImgCount,
    &keys::ImageScr,
    &keys::NumberOfLogos,
    &keys::VideoScr,
    &keys::AudioEnabled,
    &keys::AudioNo,
    &keys::StartUpImage,
    &keys::Quality,
    &keys::ConfigBitmap,
    &keys::ShowGeneral,
    &keys::AllowBgFullScreen,
    &keys::TextUnderBitmap,
    &keys::Text1,
    &keys::Text2,
    &keys::Text3,
    &keys::Text4,
    &keys::StartUpFile,
    &keys::StartUpDisplayTime,
    &keys::StartUpTransitionSpeed,
    &keys::StartUpTransitionType,
    &keys::BgFileName,
    &keys::BgImgSpeed,
    &keys::BgImgTrnTime,
    &keys::BgTranstype,
    &keys::BgPosX,
    &keys::BgPosY,
    &keys::BgBlockX,
    &keys::BgBlockY,
    &keys::BgColorR,
    &keys::BgColorG,
    &keys::BgColorB,
    &keys::UseFullScreen,
    &keys::BgTiled,
    &keys::BgMoved,
    &keys::BgHV, &keys::BgFit,
    &keys::BigWidthLogo,
    &keys::BigHeightLogo,
    &keys::NumberLogo,
    &keys::EffectLogo,
    &keys::Option1Logo,
    &keys::Option2Logo,
    &keys::Option3Logo,
    &keys::Option4Logo,
    &keys::Option5Logo,
    &keys::Option6Logo,
    &keys::Option7Logo,
    &keys::Option8Logo,
    &keys::Option10Logo,
    &keys::Option11Logo,
    &keys::Option12Logo,
    &keys::Option13Logo,
    &keys::LogoMaskEnabled,
    &keys::ImageFile,
    &keys::MaskFile,
    &keys::MaskEnabled,
    &keys::ImageVid,
    &keys::TransitionType,
    &keys::TransitionSpeed,
    &keys::DisplayTime,
    &keys::LogoWidth,
    &keys::LogoHeight,
    &keys::VideoFile,
    &keys::VidEffect,
    &keys::VidOption1,
    &keys::VidOption2,
    &keys::VidOption3,
    &keys::VidOption4,
    &keys::VidOption5,
    &keys::VidOption6,
    &keys::VidOption7,
    &keys::VidOption8,
    &keys::VidOption10,
    &keys::VidOption11,
    &keys::VidOption12,
    &keys::VidOption13,
    &keys::VidHSize,
    &keys::VidVSize,
    &keys::VidPosX,
    &keys::VidPosY,
    &keys::AudioFile,
    &keys::TimeBetweenTracks,
};

struct TGroupInfo {
  TKeyGroup Group;
  const char* Title;
  const TSettingKey* Switch;  // the key that switches the group on; null: always read
  const char* About;
};

// The key whose value counts a numbering: "BgImgCount" for knBackground, "NumberLogo" + i (by
// the second number) for knLogoPicture; null for knNone.
const TSettingKey* CountingKey(TKeyNumbers numbers);

std::span<const TGroupInfo> SettingGroups();
std::span<const TSettingKey* const> SettingKeys();
const TGroupInfo& GroupInfo(TKeyGroup group);

// The key as it appears in a settings text: "BgImgSpeed3", "TransitionType2Logo0".
std::string NumberedKey(const TSettingKey& key, int first = 0, int second = 0);
// The key with its numbers as the manual writes them: "BgImgSpeed<N>", "TransitionType<j>Logo<i>".
std::string KeyPattern(const TSettingKey& key);

// The table entry a key of a settings text belongs to, with its numbers; null when it is none.
struct TKeyMatch {
  const TSettingKey* Key = nullptr;
  int First = 0, Second = 0;
};
TKeyMatch MatchSettingKey(std::string_view name);

}  // namespace package
