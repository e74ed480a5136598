// The start-up sequence: the start-up picture composed at once, shown a second later, and after
// its display time the hand-over to the slideshow, the music, the logos, the video and the frames.
#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "platform/application.h"
#include "platform/trace.h"
#include "saver/f_saver.h"
#include "saver/setting_values.h"
#include "support/JpgImg/decoder.h"
#include "support/JpgImg/jpgimg.h"
#include "support/thdtimer/thdtimer.h"

namespace saver {
namespace {

// The screen's device context reports -1 palette colours on a true-colour display.
constexpr int kTrueColorDisplay = -1;
constexpr std::uint16_t kStartupDelay = 1000;

void FillBlack(gfx::TBitmap& bitmap, int width, int height) {
  gfx::TCanvas canvas(bitmap);
  canvas.Brush.Color = gfx::clBlack;
  canvas.FillRect(gfx::Rect(0, 0, width, height));
}

}  // namespace

void TSaverForm::InitializeStartup() {
  OverlayScanBudget = ScannedPixelLimit;
  ChooseDecoderOptions();
  CreateBgEffect();
  if (!Package.SettingIsOn(keys::StartUpImage)) StartUpImage = false;
  if (!StartUpImage) {
    ComposeBlackScreen();
    StartupTimerTimer(nullptr);
    return;
  }
  ComposeStartupPicture();
}

// Every later decode (start-up picture, backgrounds, logos) uses these settings.
void TSaverForm::ChooseDecoderOptions() {
  if (platform::App().DisplayColors() == kTrueColorDisplay) {
    JPEGImage->SetNumOfColors(support::TNumOfColors::TrueColor);
  } else if (Package.SettingIsTrue(keys::Quality)) {
    JPEGImage->SetDCTMethod(support::TDCTMethod::Integ);
    JPEGImage->SetDither(support::TDither::FS);
    JPEGImage->SetFastProcessing(false);
    JPEGImage->SetNoSmooth(false);
    JPEGImage->SetOnePass(true);
  }
}

void TSaverForm::CreateBgEffect() {
  BgEffect = new effects::TBgEffect(this);
  BgEffect->SetHeight(ScreenHeight);
  BgEffect->SetWidth(ScreenWidth);
  FillBlack(BgEffect->SavedBitmap(), ScreenWidth, ScreenHeight);
  BgEffect->Repainted();
  BgEffect->SetStepX(4);
  BgEffect->SetStepY(4);
}

void TSaverForm::ComposeBlackScreen() {
  BgEffect->SetPosX(0);
  BgEffect->SetPosY(0);
  BgEffect->SourceBitmap().SetSize(10, 10);
  FillBlack(BgEffect->SourceBitmap(), 10, 10);
  BgEffect->SetEffectType(effects::CutTransition());
  BgEffect->Step();
}

// Composing goes on once the picture is decoded. Its errors come first, as a decode where it
// is asked for would raise them before the record is read, and they are still part of the
// start: shown as the window's start failures are.
void TSaverForm::ComposeStartupPicture() {
  const package::format::TItemKeys item = package::format::ItemKeys(package::format::kStartUpItem);
  DecodeOverlayItem(item, [this, item](const std::exception_ptr& failure) {
    try {
      StartupPictureDecoded(item, failure);
    } catch (const std::exception& e) {
      if (!platform::EndRequested()) platform::App().ShowStartFailure(e);
    }
  });
}

void TSaverForm::StartupPictureDecoded(const package::format::TItemKeys& item, const std::exception_ptr& failure) {
  if (failure) RaiseOverlayFailure(item, failure);
  StartUpPicture = OverlayPicture;

  BgPictureRecord& record = BgRecords[StartUpPictureSlot];
  record.Speed = Package.SettingInt(keys::StartUpTransitionSpeed);
  record.DisplayTime = Package.SettingInt(keys::StartUpDisplayTime);
  record.TransType = EffectTypeOf(Package.SettingInt(keys::StartUpTransitionType));

  CurrentBg = StartUpPictureSlot;
  SetBgComponent();
  StartUpPicture = gfx::TBitmap();  // the effect holds the copy it shows from now on
  StartupTimer->SetInterval(kStartupDelay);
  BgEffect->SetEffectType(effects::CutTransition());
  BgStepTimer->SetEnabled(BgEffect->Step());
  platform::Trace("startup-composed");
  StartupTimer->SetEnabled(true);
}

void TSaverForm::StartupTimerTimer(base::TObject*) {
  if (StartUpImage && StartupFirstTick) {
    ShowOnScreen(BgEffect->ScreenBitmap());
    // The threaded timer's interval is 16 bits wide: only the low bits of the time reach it.
    StartupTimer->SetInterval(static_cast<std::uint16_t>(BgRecords[StartUpPictureSlot].DisplayTime));
    StartupFirstTick = false;
    platform::Trace("startup-shown");
    return;
  }
  HandOver();
}

void TSaverForm::HandOver() {
  platform::Trace("handover");
  StartupTimer->SetEnabled(false);
  InitializeBg([this] { HandOverToOverlays(); });
}

void TSaverForm::HandOverToOverlays() {
  if (AudioActive) RunAudio(this);
  if (ImageScr)
    InitializeLogo([this] { HandOverToVideoAndFrames(); });
  else
    HandOverToVideoAndFrames();
}

void TSaverForm::HandOverToVideoAndFrames() {
  if (VideoScr) InitializeVideo();
  if (!BgEnabled) {
    FillBlack(BgEffect->ScreenBitmap(), ScreenWidth, ScreenHeight);
    BgEffect->Repainted();
  }
  FramesStarted = true;
  FrameTimer->SetEnabled(true);
  platform::Trace("frames-start");
}

// The start-up and logo pictures have budgets of their own for the run: the header tells a
// picture's pixels before it is decoded, and each scan takes its pixels from the scan budget as
// its header is read.
void TSaverForm::ReadOverlayItem(const package::format::TItemKeys& item, base::TMemoryStream& buffer) {
  buffer.Clear();
  Package.CopyPackageItem(item, buffer);
  buffer.SetPosition(0);
  OverlayPixels += support::PicturePixels(buffer);
  if (OverlayPixels > OverlayPixelLimit)
    throw base::EOutOfResources("The start-up and logo pictures up to " + item.Pointer + " have " +
                                std::to_string(OverlayPixels) + " pixels, more than the " +
                                std::to_string(OverlayPixelLimit) + " a run may decode");
}

void TSaverForm::DecodeOverlayItem(const package::format::TItemKeys& item,
                                   std::function<void(const std::exception_ptr&)> decoded) {
  ReadOverlayItem(item, OverlayBytes);
  if (OverlayBytes.Size() == 0) {
    decoded(nullptr);
    return;
  }
  if (!OverlayWorkers)
    OverlayWorkers = std::make_unique<platform::Workers>(platform::App().Loop(), platform::App().WorkerThreads());
  auto failure = std::make_shared<std::exception_ptr>();
  OverlayWorkers->Submit(
      [this, options = JPEGImage->Options(), failure] {
        try {
          DecodeOverlay(OverlayBytes, options, &OverlayScanBudget, &OverlayCancel, OverlayPicture);
        } catch (const std::exception&) {
          *failure = std::current_exception();
        }
      },
      [failure, decoded = std::move(decoded)] { decoded(*failure); });
}

void TSaverForm::DecodeOverlay(base::TMemoryStream& bytes, const support::TJpegOptions& options,
                               std::atomic<std::int64_t>* scanBudget, const std::atomic<bool>* cancel,
                               gfx::TBitmap& picture) {
  bytes.SetPosition(0);
  support::DecodeToBitmap(bytes, options, nullptr, picture, {nullptr, cancel, scanBudget});
}

void TSaverForm::RaiseOverlayFailure(const package::format::TItemKeys& item, const std::exception_ptr& failure) const {
  if (OverlayScanBudget < 0)
    throw base::EOutOfResources("The start-up and logo pictures up to " + item.Pointer + " pass over more than " +
                                std::to_string(ScannedPixelLimit) + " pixels in their scans, the most a run may decode");
  std::rethrow_exception(failure);
}

}  // namespace saver
