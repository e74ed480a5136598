#pragma once
// TSaverForm, the full-screen saver window: the start-up picture, the background slideshow, the
// logos and the frame compositor. There is one such window per process; its run-time state,
// shared by the handlers spread over the f_saver_*.cpp files, lives in the form.
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/streams.h"
#include "framework/scrform.h"
#include "framework/scrtimer.h"
#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/damage.h"
#include "gfx/rect.h"
#include "package/package.h"
#include "package/registry.h"
#include "platform/workers.h"
#include "saver/bg_pictures.h"
#include "saver/bg_placement.h"
#include "saver/music_turn.h"
#include "support/JpgImg/jpgoptions.h"

namespace effects {
class TBgEffect;
}
namespace overlays {
class TLogo;
}
namespace components {
class TTimer;
}
namespace support {
class TJPEGImage;
class TThreadedTimer;
}  // namespace support

namespace saver {

inline constexpr int kMaxBgPictures = package::format::kMaxBackgrounds;
inline constexpr int StartUpPictureSlot = kMaxBgPictures;
inline constexpr int kMaxLogos = package::format::kMaxLogos;
// The work a package's backgrounds can cause is bounded for the run: their items (each decoded
// once at the start, whatever the outcome) may together have this many pixels, room for 100
// pictures of a 3840 x 2160 screen, and pass over this many pixels in all their scans (a
// progressive picture's scans each pass over it again).
inline constexpr std::int64_t kMaxBgPicturesPixels = std::int64_t{1} << 30;
inline constexpr std::int64_t kMaxBgScannedPixels = std::int64_t{1} << 34;

// What the window shows since the last frame, so the next one repaints only what changed.
struct TShownFrame {
  bool Whole = false;  // false: the next frame is composed and shown whole
  int WindowWidth = 0;
  int WindowHeight = 0;
  std::array<gfx::TRect, kMaxLogos> LogoBoxes{};
  gfx::TRect VideoBox;
};

// The music and video state; its fields belong to f_saver_media.h.
struct TSaverMedia;

class TSaverForm : public framework::TScrForm {
public:
  explicit TSaverForm(base::TComponent* owner);
  ~TSaverForm() override;

  // Designed components, owned by the window.
  support::TJPEGImage* JPEGImage;
  support::TThreadedTimer* AudioTimer;
  support::TThreadedTimer* VideoTimer;
  support::TThreadedTimer* StartupTimer;
  framework::TScrTimer* BgStepTimer;
  framework::TScrTimer* FrameTimer;
  components::TTimer* BgDisplayTimer;

  // The opened content package and the preferences key.
  package::TPackage Package;
  package::TRegistry Prefs;
  std::string PrefsKeyPath;
  bool PrefsKeyExists = false;

  int ScreenWidth = 0;
  int ScreenHeight = 0;
  gfx::TBitmap FrameBitmap;
  int TrackCount = 0;
  bool VideoScr = false;
  bool ImageScr = false;
  bool AudioActive = false;
  TMusicTurn MusicTurn;
  effects::TBgEffect* BgEffect = nullptr;
  bool StartUpImage = true;
  bool StartupFirstTick = true;

  // Slots 0 to 99 hold the backgrounds, slot StartUpPictureSlot the start-up picture.
  std::array<BgPictureRecord, kMaxBgPictures + 1> BgRecords{};
  TBgPictures BgPictures;
  gfx::TBitmap StartUpPicture;
  int BgImgCount = 0;
  bool BgEnabled = false;
  int CurrentBg = 0;
  bool BgFullScreen = false;
  std::int64_t BgPicturesPixelLimit = kMaxBgPicturesPixels;
  // The start-up picture and the logos' pictures and masks decoded so far, and their budget.
  std::int64_t OverlayPixels = 0;
  std::int64_t OverlayPixelLimit = kMaxBgPicturesPixels;
  // The pixels the backgrounds' scans may pass over, and those of the start-up and logo
  // pictures: a budget of the same size for each, taken as each scan's header is read.
  std::int64_t ScannedPixelLimit = kMaxBgScannedPixels;
  std::atomic<std::int64_t> OverlayScanBudget = 0;
  // Every picture of the start-up and logos is decoded here, one at a time; an empty item leaves
  // the last one, as the picture control the decodes stand in for keeps its picture while it
  // holds no bytes. They are decoded on a worker, one at a time, so the main loop (and input
  // that ends the saver) runs meanwhile; a decode stops when the window goes.
  gfx::TBitmap OverlayPicture;
  base::TMemoryStream OverlayBytes;
  std::atomic<bool> OverlayCancel = false;
  std::unique_ptr<platform::Workers> OverlayWorkers;

  int NumberOfLogos = 0;
  std::array<std::unique_ptr<overlays::TLogo>, kMaxLogos> Logos;

  std::unique_ptr<TSaverMedia> Media;
  TShownFrame Shown;

  void InitializeStartup();
  // Runs then once the pictures are decoded (at once in deterministic runs); an error on the
  // way is shown, and then does not run.
  void InitializeBg(const std::function<void()>& then);
  void SetBgComponent();
  void ShowFirstBgImage();
  // Runs then once every logo is built (at once in deterministic runs); an error on the way is
  // shown, and then does not run.
  void InitializeLogo(const std::function<void()>& then);
  void InitializeVideo();
  void LoopVideo();
  void StopAudio();

  void StartupTimerTimer(base::TObject* sender);
  void BgStepTimerTimer(base::TObject* sender);
  void BgDisplayTimerTimer(base::TObject* sender);
  void FrameTimerTimer(base::TObject* sender);
  void RunAudio(base::TObject* sender);
  void VideoTimerTimer(base::TObject* sender);

protected:
  void FormShow(base::TObject* sender) override;
  void FormDestroy(base::TObject* sender) override;
  // A host window that changed size shows the last picture again, scaled to the new size.
  void FormResize(base::TObject* sender) override;
  // An area the window lost shows again what was last shown there.
  void RepaintArea(const gfx::TRect& area) override;

private:
  void HandOver();
  void HandOverToOverlays();
  void HandOverToVideoAndFrames();
  // The music track's player and the video player go when the window does.
  void DestroyAudioPlayer();
  void DestroyVideoPlayer();

  void ChooseDecoderOptions();
  void CreateBgEffect();
  void ComposeBlackScreen();
  void ComposeStartupPicture();
  void ReadBgRecord(int n);
  void ReadBgItem(int n);
  int SlotsWithinPixelLimit(int slots) const;
  void StartSlideshow(int slots, const std::exception_ptr& error);
  void CheckDecodingBudget(int slots) const;
  const gfx::TBitmap& BgPicture(int slot) const;
  void ReadBgPreference();
  void StartBgTransition(int slot);
  void StartupPictureDecoded(const package::format::TItemKeys& item, const std::exception_ptr& failure);
  // Reads the item at once and decodes it into OverlayPicture on a worker; decoded then runs on
  // the main thread with the decode's failure, if any (at once for an empty item, and in
  // deterministic runs).
  void DecodeOverlayItem(const package::format::TItemKeys& item,
                         std::function<void(const std::exception_ptr&)> decoded);
  // Copies a package item into the buffer (from its start), counting its pixels against the
  // start-up and logo pictures' budget.
  void ReadOverlayItem(const package::format::TItemKeys& item, base::TMemoryStream& buffer);
  // The decode itself, on any thread, under the scan budget.
  static void DecodeOverlay(base::TMemoryStream& bytes, const support::TJpegOptions& options,
                            std::atomic<std::int64_t>* scanBudget, const std::atomic<bool>* cancel,
                            gfx::TBitmap& picture);
  // A failed decode's error, told as the budget's when it passed the scan budget.
  void RaiseOverlayFailure(const package::format::TItemKeys& item, const std::exception_ptr& failure) const;
  void BuildLogos(int i, int preferenceEntries, const std::function<void()>& then);
  // Reads logo i's values and checks its box; false when it has no pictures to show.
  bool ReadLogo(int i, int preferenceEntries);
  // Decodes the logo's pictures (all of them, then its masks) from the k-th on, each into the
  // logo, then starts it and runs then.
  void DecodeLogoPictures(int i, int k, const std::function<void()>& then);
  void StartLogo(int i);
  int PreferenceLogoEntries() const;
  void ReadLogoPreferences(overlays::TLogo& logo, int i);
  // Shows the picture whole, or only the rectangles of it that changed.
  void ShowOnScreen(const gfx::TBitmap& picture);
  void ShowOnScreen(const gfx::TBitmap& picture, std::span<const gfx::TRect> changed);
  gfx::TDamage FrameDamage();
  void ComposeFrame(const gfx::TDamage& damage);
  // No logo is ever drawn over the background, and no video: the background is the frame.
  bool BackgroundIsFrame() const;
  // A transition runs, or logos or a video are shown: a frame may show something new.
  bool FramesMayChange() const;
  // Starts the resting frame timer again, once frames have started.
  void WakeFrames();

  // What ShowOnScreen showed last: the start-up picture's bitmap, FrameBitmap, or the
  // background's bitmap when that is the frame.
  const gfx::TBitmap* ShownPicture = nullptr;
  // The shown picture scaled to a host window of another size.
  gfx::TBitmap ScaledFrame;
  // The slot whose transition BgStepTimer is stepping, for the trace.
  int EnteringBg = 0;
  bool FramesStarted = false;
};

}  // namespace saver
