#include "saver/f_saver.h"

#include "components/timer.h"
#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "overlays/logo.h"
#include "platform/files.h"
#include "saver/f_saver_media.h"
#include "saver/setting_values.h"
#include "support/JpgImg/jpgimg.h"
#include "support/thdtimer/thdtimer.h"

namespace saver {
namespace {

// The window's colour until FormShow turns it black: a window left green shows that the
// package could not even be opened.
constexpr gfx::TColor kDesignedColor = 0x008000;

}  // namespace

TSaverForm::TSaverForm(base::TComponent* owner)
    : framework::TScrForm(owner),
      JPEGImage(new support::TJPEGImage(this)),
      AudioTimer(new support::TThreadedTimer(this)),
      VideoTimer(new support::TThreadedTimer(this)),
      StartupTimer(new support::TThreadedTimer(this)),
      BgStepTimer(new framework::TScrTimer(this)),
      FrameTimer(new framework::TScrTimer(this)),
      BgDisplayTimer(new components::TTimer(this)),
      Media(std::make_unique<TSaverMedia>()) {
  Purpose = framework::TScrMode::smSaver;
  SetColor(kDesignedColor);

  JPEGImage->SetVisible(false);
  JPEGImage->SetNumOfColors(support::TNumOfColors::_256);
  JPEGImage->SetDCTMethod(support::TDCTMethod::FastInteg);
  JPEGImage->SetDither(support::TDither::None);
  JPEGImage->SetFastProcessing(true);
  JPEGImage->SetGrayScale(false);
  JPEGImage->SetNoSmooth(true);
  JPEGImage->SetOnePass(true);
  JPEGImage->SetProgressStep(10);

  AudioTimer->SetEnabled(false);
  AudioTimer->SetOnTimer([this](base::TObject* sender) { RunAudio(sender); });
  VideoTimer->SetEnabled(false);
  VideoTimer->SetOnTimer([this](base::TObject* sender) { VideoTimerTimer(sender); });
  StartupTimer->SetEnabled(false);
  StartupTimer->SetOnTimer([this](base::TObject* sender) { StartupTimerTimer(sender); });
  for (framework::TScrTimer* timer : {BgStepTimer, FrameTimer}) {
    timer->SetEnabled(false);
    timer->SetInterval(25);
  }
  BgStepTimer->SetOnTimer([this](base::TObject* sender) { BgStepTimerTimer(sender); });
  // Frames rest while nothing moves; started again they keep the times they had.
  FrameTimer->SetKeepsBeat(true);
  FrameTimer->SetOnTimer([this](base::TObject* sender) { FrameTimerTimer(sender); });
  BgDisplayTimer->SetEnabled(false);
  BgDisplayTimer->SetOnTimer([this](base::TObject* sender) { BgDisplayTimerTimer(sender); });
}

TSaverForm::~TSaverForm() = default;

void TSaverForm::FormShow(base::TObject*) {
  Package.Open(platform::ModuleFileName(), platform::SystemDir(), package::TPackageHold::phLockedFile);
  PrefsKeyPath = package::PrefsKeyPathOf(Package.SaverName());
  PrefsKeyExists = Prefs.KeyExists(PrefsKeyPath);
  SetColor(gfx::clBlack);
  ScreenHeight = Window().Height();
  ScreenWidth = Window().Width();
  FrameBitmap = Window().FrameSurface(ScreenWidth, ScreenHeight);
  TrackCount = Package.SettingInt(keys::AudioNo);
  VideoScr = Package.SettingIsTrue(keys::VideoScr);
  ImageScr = Package.SettingIsTrue(keys::ImageScr);
  MusicTurn = TMusicTurn(Window().Showing());
  AudioActive = Package.SettingIsTrue(keys::AudioEnabled) && MusicTurn.Plays();
  InitializeStartup();
}

void TSaverForm::FormDestroy(base::TObject*) {
  OverlayCancel = true;
  OverlayWorkers.reset();
  if (AudioActive && !AudioTimer->Enabled()) DestroyAudioPlayer();
  Package.Close();
  FrameBitmap = gfx::TBitmap();
  StartUpPicture = gfx::TBitmap();
  for (auto& logo : Logos) logo.reset();
  if (VideoScr) DestroyVideoPlayer();
}

// The paint box covers the whole client area, so drawing on it at (0, 0) is presenting the
// picture (or the parts of it that changed) to the window. The saver composes at the size it
// started with; a host window that has taken another size since gets the picture scaled to
// fill it.
void TSaverForm::ShowOnScreen(const gfx::TBitmap& picture) {
  const gfx::TRect all{0, 0, picture.Width(), picture.Height()};
  ShowOnScreen(picture, {&all, 1});
}

void TSaverForm::ShowOnScreen(const gfx::TBitmap& picture, std::span<const gfx::TRect> changed) {
  ShownPicture = &picture;
  platform::Window& window = Window();
  if (picture.Width() == window.Width() && picture.Height() == window.Height()) {
    window.Present(picture, changed);
    return;
  }
  // Sized once for each host size, so frames after a resize allocate nothing.
  ScaledFrame.SetSize(window.Width(), window.Height());
  ScaledFrame.Canvas().StretchDraw({0, 0, ScaledFrame.Width(), ScaledFrame.Height()}, picture);
  window.Present(ScaledFrame);
}

// The picture itself, or its copy scaled to the window.
void TSaverForm::RepaintArea(const gfx::TRect& area) {
  if (!ShownPicture) return TScrForm::RepaintArea(area);
  platform::Window& window = Window();
  const bool scaled = ShownPicture->Width() != window.Width() || ShownPicture->Height() != window.Height();
  window.Present(scaled ? ScaledFrame : *ShownPicture, {&area, 1});
}

void TSaverForm::FormResize(base::TObject*) {
  if (ShownPicture) ShowOnScreen(*ShownPicture);
  WakeFrames();
}

}  // namespace saver
