// Music and video of the saver window. The music is an endless playlist: RunAudio starts a
// track (first from the start-up hand-over, then as AudioTimer's tick) and StopAudio, the
// player's notification, schedules the next one after the track's pause. The video plays in
// the window's panel, restarted by LoopVideo whenever it ends and moved by VideoTimerTimer.
#include <algorithm>
#include <cctype>
#include <string>

#include "base/exceptions.h"
#include "overlays/motionmath.h"
#include "package/motion_kinds.h"
#include "package/package.h"
#include "platform/files.h"
#include "platform/filestream.h"
#include "platform/trace.h"
#include "saver/f_saver.h"
#include "saver/f_saver_media.h"
#include "saver/setting_values.h"
#include "support/thdtimer/thdtimer.h"

namespace saver {
namespace {


template <typename Field>
struct VideoKey {
  const package::TSettingKey& key;
  Field TSaverMedia::*field;
};
using VideoIntKey = VideoKey<std::int32_t>;
using VideoFlagKey = VideoKey<bool>;

// The video's keys in the order they are read, "VidEffect" first and the preferences between
// the flags and the window.
constexpr VideoIntKey kVideoOptionKeys[] = {
    {keys::VidOption1, &TSaverMedia::VidOption1}, {keys::VidOption2, &TSaverMedia::VidOption2},
    {keys::VidOption3, &TSaverMedia::VidOption3}, {keys::VidOption4, &TSaverMedia::VidOption4},
    {keys::VidOption5, &TSaverMedia::VidOption5}, {keys::VidOption6, &TSaverMedia::VidOption6},
    {keys::VidOption7, &TSaverMedia::VidOption7}, {keys::VidOption8, &TSaverMedia::VidOption8}};
constexpr VideoFlagKey kVideoFlagKeys[] = {{keys::VidOption10, &TSaverMedia::VidOption10},
                                           {keys::VidOption11, &TSaverMedia::VidOption11},
                                           {keys::VidOption12, &TSaverMedia::VidOption12},
                                           {keys::VidOption13, &TSaverMedia::VidOption13}};
constexpr VideoIntKey kVideoWindowKeys[] = {{keys::VidHSize, &TSaverMedia::VidHSize},
                                            {keys::VidVSize, &TSaverMedia::VidVSize},
                                            {keys::VidPosX, &TSaverMedia::VidPosX},
                                            {keys::VidPosY, &TSaverMedia::VidPosY}};

// A temporary media file, owned by the player that plays it: the player closes its device in
// its own destructor, before its components go, so the file is deleted once no device holds it
// (Windows cannot delete a file that is open). No copy outlives its player.
class TTempMediaFile : public base::TComponent {
public:
  TTempMediaFile(components::TMediaPlayer* player, std::string path)
      : base::TComponent(player), path_(std::move(path)) {}
  ~TTempMediaFile() override {
    platform::SetNormalAttributes(path_);
    platform::RemoveFile(path_);
  }

  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// Opens the file on the player; a file the device refused goes at once.
void OpenTempFile(components::TMediaPlayer& player, TTempMediaFile* file) {
  player.SetFileName(file->Path());
  try {
    player.Open();
  } catch (...) {
    delete file;
    throw;
  }
}

// The track's extension is the last three characters of its source name. It becomes part of a
// file name, so only letters and digits are taken: a separator or dots could send the file
// outside the runtime directory or onto another name.
std::string TrackExtension(const std::string& sourceName, int track) {
  const std::string extension =
      sourceName.substr(sourceName.size() - std::min<std::size_t>(3, sourceName.size()));
  const bool safe =
      !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      });
  if (!safe)
    throw base::EMCIDeviceError("Cannot play track " + std::to_string(track) +
                                ": its file extension \"" + extension +
                                "\" may hold only letters and digits");
  return extension;
}

// Writes a package item to the file, replacing it.
void WriteItem(package::TPackage& package, const package::format::TItemKeys& item, const std::string& path) {
  platform::TFileStream file(path, platform::TFileMode::fmCreate);
  package.CopyPackageItem(item, file);
}

// Seconds + 1000 ms-steps + 100 ms, kept to the timer's 16 bits as the 32-bit sum would be.
std::uint16_t PauseInterval(std::int32_t seconds) {
  return static_cast<std::uint16_t>(std::int64_t{seconds} * 1000 + 100);
}

// Unlike a logo's, the radii scale by whole screen units of the design area, and the line
// takes the two values as they are.
void ConfigureVideoPath(TSaverMedia& m, int screenWidth, int screenHeight) {
  using overlays::ToSingle;
  overlays::TMotionPath& path = m.VideoPath;
  path.SetArea(screenWidth, screenHeight);
  path.SetSpriteSize(m.VidHSize, m.VidVSize);
  path.SetKind(m.VidEffect);
  const std::int32_t rx =
      overlays::Trunc(ToSingle(double(screenWidth / 281) * double(float(m.VidOption1))));
  const std::int32_t ry =
      overlays::Trunc(ToSingle(double(screenHeight / 193) * double(float(m.VidOption2))));
  path.SetRadii(rx, ry);
  float a = float(m.VidOption3), b = float(m.VidOption4);
  const float c = float(m.VidOption5);
  if (m.VidEffect == package::mkLissajous) {
    a = ToSingle(a * 0.1);
    b = ToSingle(b * 0.1);
  } else if (m.VidEffect == package::mkBall) {
    b = ToSingle(b * 0.1);
  }
  path.SetFlags(m.VidOption10, m.VidOption11, m.VidOption12);
  path.SetSpeeds(a, b, c);
  path.SetLine(m.VidOption1, m.VidOption2);
}

// The panel keeps the window's size wherever it goes. The size comes from the settings, not
// from the panel's bounds, whose right edge may have wrapped past the integer range.
void MoveVideoPanel(platform::Panel& panel, const TSaverMedia& m, int left, int top) {
  panel.SetBounds({left, top, overlays::Wrapped(std::int64_t{left} + std::max(m.VidHSize, 0)),
                   overlays::Wrapped(std::int64_t{top} + std::max(m.VidVSize, 0))});
}

}  // namespace

void TSaverForm::RunAudio(base::TObject*) {
  TSaverMedia& m = *Media;
  if (PrefsKeyExists) {
    Prefs.OpenKey(PrefsKeyPath, false);
    AudioActive = !Prefs.ReadBool(package::prefs::AudioMute);
    Prefs.CloseKey();
  }
  if (!AudioActive) {
    // The music is held: the sound output kept for the next track closes meanwhile.
    if (platform::MediaDevices* devices = platform::InstalledMediaDevices()) devices->CloseIdle();
    return;
  }
  AudioTimer->SetEnabled(false);
  // Another run plays the music, or none may: ask again later.
  if (!MusicTurn.Take()) {
    AudioTimer->SetInterval(kMusicTurnPollMs);
    AudioTimer->SetEnabled(true);
    return;
  }
  // The player needs no window of its own: its notification comes through the main loop.
  m.AudioPlayer = new components::TMediaPlayer(this);
  m.AudioPlayer->SetOnNotify([this](base::TObject*) { StopAudio(); });

  const int n = m.CurrentTrack;
  const std::string sourceName = Package.SettingFile(keys::AudioFile, n);
  auto* track = new TTempMediaFile(m.AudioPlayer, Package.SystemDir() + "/" +
                                                      std::string(package::kTempFilePrefix) +
                                                      TrackExtension(sourceName, n));
  WriteItem(Package, package::format::ItemKeys(package::format::kMusicItem, n), track->Path());
  OpenTempFile(*m.AudioPlayer, track);
  m.AudioPlayer->Play();
  platform::Trace("track-start", {{"track", n}, {"file", sourceName}});
}

void TSaverForm::StopAudio() {
  TSaverMedia& m = *Media;
  DestroyAudioPlayer();
  platform::Trace("track-end", {{"track", m.CurrentTrack}});
  AudioTimer->SetInterval(
      PauseInterval(Package.SettingInt(keys::TimeBetweenTracks, m.CurrentTrack)));
  if (++m.CurrentTrack == TrackCount) m.CurrentTrack = 0;
  AudioTimer->SetEnabled(true);
}

void TSaverForm::InitializeVideo() {
  TSaverMedia& m = *Media;
  m.VidEffect = Package.SettingInt(keys::VidEffect);
  for (const VideoIntKey& key : kVideoOptionKeys) m.*key.field = Package.SettingInt(key.key);
  for (const VideoFlagKey& key : kVideoFlagKeys) m.*key.field = Package.SettingIsTrue(key.key);
  // The preferences of logo 0 serve the video window.
  if (PrefsKeyExists) {
    Prefs.OpenKey(PrefsKeyPath, false);
    m.VidOption3 = Prefs.ReadInteger(package::prefs::Option3Logo, 0);
    m.VidOption4 = Prefs.ReadInteger(package::prefs::Option4Logo, 0);
    m.VidOption8 = Prefs.ReadInteger(package::prefs::Option8Logo, 0);
    Prefs.CloseKey();
  }
  for (const VideoIntKey& key : kVideoWindowKeys) m.*key.field = Package.SettingInt(key.key);

  ConfigureVideoPath(m, ScreenWidth, ScreenHeight);

  // The player has no button bar to hide; it draws into the window's video panel.
  m.VideoPlayer = new components::TMediaPlayer(this);
  m.VideoPlayer->SetDisplay(&Window().VideoPanel());
  m.VideoPlayer->SetOnNotify([this](base::TObject*) { LoopVideo(); });
  auto* clip = new TTempMediaFile(
      m.VideoPlayer, Package.SystemDir() + "/" + std::string(package::kTempFilePrefix) + "avi");
  WriteItem(Package, package::format::ItemKeys(package::format::kVideoItem), clip->Path());
  OpenTempFile(*m.VideoPlayer, clip);
  m.VideoPlayer->SetDisplayRect({0, 0, m.VidHSize, m.VidVSize});
  platform::Panel& panel = Window().VideoPanel();
  MoveVideoPanel(panel, m, 0, 0);
  m.VideoPlayer->Play();
  platform::Trace("video-start");

  m.VidPosX = overlays::Wrapped(std::int64_t{m.VidPosX} + (ScreenWidth / 2 - m.VidHSize / 2));
  m.VidPosY = overlays::Wrapped(std::int64_t{m.VidPosY} + (ScreenHeight / 2 - m.VidVSize / 2));
  MoveVideoPanel(panel, m, m.VidPosX, m.VidPosY);
  panel.SetVisible(true);
  panel.SetCursorHidden(true);

  VideoTimer->SetInterval(static_cast<std::uint16_t>(m.VidOption8));
  if (m.VidEffect != 0) VideoTimer->SetEnabled(true);
}

void TSaverForm::LoopVideo() {
  Media->VideoPlayer->Play();
  platform::Trace("video-loop");
}

void TSaverForm::VideoTimerTimer(base::TObject*) {
  overlays::TMotionPath& path = Media->VideoPath;
  path.Step();
  MoveVideoPanel(Window().VideoPanel(), *Media, path.X, path.Y);
}

void TSaverForm::DestroyAudioPlayer() {
  delete Media->AudioPlayer;
  Media->AudioPlayer = nullptr;
}

void TSaverForm::DestroyVideoPlayer() {
  delete Media->VideoPlayer;
  Media->VideoPlayer = nullptr;
}

}  // namespace saver
