/*
 * Shows a set of pictures in turn inside a box that moves over the screen. Start brings in the
 * first picture; from then on DisplayTimerTick loads the next one into the effects and
 * StepTransition moves it in, each handing over to the other by switching the display and
 * transition timers. The motion timer runs apart from this cycle and moves the box. Pictures,
 * sizes, times and path settings must be in place before Start, and BuildPicture must come before
 * BuildMask for the same picture.
 */
#include "overlays/logo.h"

#include <string>

#include "base/exceptions.h"
#include "components/timer.h"
#include "effects/bgeffect/bgeffect.h"
#include "gfx/canvas.h"
#include "support/thdtimer/thdtimer.h"

namespace overlays {

namespace {

// Threaded-timer intervals are 16 bits wide: a longer one wraps.
std::uint16_t Interval16(int milliseconds) { return static_cast<std::uint16_t>(milliseconds); }
// Display-timer intervals are unsigned: a negative display time becomes a very long one.
std::uint32_t Interval32(int milliseconds) { return static_cast<std::uint32_t>(milliseconds); }

// The picture and mask effects both get their values from here, which keeps the two changing
// alike.
void PrepareEffect(effects::TBgEffect& effect, const gfx::TRect& place, int type) {
  effect.SetPosX(place.Left);
  effect.SetPosY(place.Top);
  effect.SetEffectType(type);
  effect.SetTiled(false);
  effect.SetMoved(false);
  effect.SetMovedHV(false);
  effect.SetFullScreen(false);
  effect.SetBgColor(gfx::clBlack);
  // The block transitions use square blocks a tenth of the picture's width.
  const int step = effects::IsBlockTransition(type) ? place.Width() / 10 : 2;
  // A block transition on a 200-pixel-wide picture steps by 20 pixels both ways; the height plays
  // no part.
  effect.SetStepX(step);
  effect.SetStepY(step);
}

gfx::TBitmap BoxBitmap(int width, int height, gfx::TColor color) {
  gfx::TBitmap box(width, height);
  gfx::TCanvas canvas(box);
  canvas.Brush.Color = color;
  canvas.FillRect(gfx::Rect(0, 0, width, height));
  return box;
}

}  // namespace

TLogo::TLogo(base::TComponent* owner)
    : PictureEffect(new effects::TBgEffect(owner)),
      MaskEffect(new effects::TBgEffect(owner)),
      MotionTimer(new support::TThreadedTimer(owner)),
      DisplayTimer(new components::TTimer(owner)),
      TransitionTimer(new support::TThreadedTimer(owner)) {
  MotionTimer->SetEnabled(false);
  MotionTimer->SetOnTimer([this](base::TObject* sender) { MotionTimerTick(sender); });
  DisplayTimer->SetEnabled(false);
  DisplayTimer->SetOnTimer([this](base::TObject* sender) { DisplayTimerTick(sender); });
  TransitionTimer->SetEnabled(false);
  TransitionTimer->SetOnTimer([this](base::TObject* sender) { TransitionTimerTick(sender); });
}

// The timers' handlers hold this, so the timers go in the body, before the pictures and masks are
// destroyed as members.
TLogo::~TLogo() {
  delete MotionTimer;
  delete DisplayTimer;
  delete TransitionTimer;
}

void TLogo::SetNumberLogo(int count) {
  if (count < 0 || count > kMaxPictures)
    throw base::ERangeError("a logo holds 0 to 11 pictures, not " + std::to_string(count));
  numberLogo_ = count;
}

// Each half is truncated by itself: a 50-wide picture in a 101-wide box starts at 50 - 25 = 25. A
// picture larger than the box gets a negative corner.
gfx::TRect TLogo::PictureRect(int j) const {
  const int left = BigWidthLogo / 2 - LogoWidth.at(j) / 2;
  const int top = BigHeightLogo / 2 - LogoHeight.at(j) / 2;
  return gfx::Rect(left, top, left + LogoWidth.at(j), top + LogoHeight.at(j));
}

void TLogo::BuildPicture(const gfx::TBitmap& decoded, int j) {
  auto& picture = Pictures.at(j);
  picture = std::make_unique<gfx::TBitmap>(BoxBitmap(BigWidthLogo, BigHeightLogo, gfx::clBlack));
  gfx::TCanvas(*picture).StretchDraw(PictureRect(j), decoded);
  if (!LogoMaskEnabled) return;
  // The default mask: the black border shows the background, the picture rectangle covers it.
  auto& mask = Masks.at(j);
  mask = std::make_unique<gfx::TBitmap>(BoxBitmap(BigWidthLogo, BigHeightLogo, gfx::clWhite));
  gfx::TCanvas canvas(*mask);
  canvas.Brush.Color = gfx::clBlack;
  canvas.FillRect(PictureRect(j));
}

void TLogo::BuildMask(const gfx::TBitmap& decoded, int j) {
  // Without LogoMaskEnabled, BuildPicture makes no mask, so there may be nothing to draw into.
  if (!MaskEnabled.at(j) || !Masks.at(j)) return;
  gfx::TCanvas canvas(*Masks[j]);
  canvas.CopyMode = SRCCOPY;
  canvas.StretchDraw(PictureRect(j), decoded);
}

void TLogo::PrepareTransition() {
  const int k = CurrentPicture;
  const gfx::TRect place = PictureRect(k);
  PrepareEffect(*PictureEffect, place, EffectTypes.at(k));
  PrepareEffect(*MaskEffect, place, EffectTypes.at(k));
  // An index with no picture leaves the effect's earlier source in place.
  if (Pictures.at(k)) PictureEffect->SourceBitmap() = *Pictures[k];
  if (LogoMaskEnabled && Masks.at(k)) MaskEffect->SourceBitmap() = *Masks[k];
}

void TLogo::Start() {
  ConfigurePath();
  for (effects::TBgEffect* effect : {PictureEffect, MaskEffect}) {
    effect->SetWidth(BigWidthLogo);
    effect->SetHeight(BigHeightLogo);
    effect->SetStepX(2);
    effect->SetStepY(2);
  }
  // This step is taken before the motion timer is enabled, so no tick can be using Path meanwhile.
  Path.Step();
  MotionTimer->SetInterval(Interval16(Option8Logo));
  MotionTimer->SetEnabled(true);

  // Must come before the cut is set below, because it writes the picture's own transition type.
  PrepareTransition();
  // The first picture comes in at once.
  PictureEffect->SetEffectType(effects::CutTransition());
  MaskEffect->SetEffectType(effects::CutTransition());
  DisplayTimer->SetInterval(Interval32(DisplayTime.at(0)));
  // A single picture keeps index 0 and is brought in again at later display ticks.
  if (NumberLogo() != 1) CurrentPicture = 1;
  StepTransition();
}

void TLogo::MotionTimerTick(base::TObject*) {
  Path.Step();
  X = Path.X;
  Y = Path.Y;
}

void TLogo::DisplayTimerTick(base::TObject*) {
  DisplayTimer->SetEnabled(false);
  const int k = CurrentPicture;
  PrepareTransition();
  // Counts from the end of the transition, when StepTransition enables the display timer again.
  DisplayTimer->SetInterval(Interval32(DisplayTime.at(k)));
  TransitionTimer->SetInterval(Interval16(TransitionSpeed.at(k)));
  // With three pictures the index runs 0, 1, 2, 0.
  CurrentPicture = k + 1 == NumberLogo() ? 0 : k + 1;
  // Comes last, so a transition tick finds the effects, interval and index already set.
  TransitionTimer->SetEnabled(true);
}

void TLogo::TransitionTimerTick(base::TObject*) { StepTransition(); }

void TLogo::StepTransition() {
  if (LogoMaskEnabled) MaskEffect->Step();
  // A true result keeps the transition ticking. The display timer gets the opposite state, so the
  // display time starts once the picture effect is done.
  TransitionTimer->SetEnabled(PictureEffect->Step());
  DisplayTimer->SetEnabled(!TransitionTimer->Enabled());
}

}  // namespace overlays
