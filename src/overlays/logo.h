#pragma once
// A logo: a box that travels along its motion path and shows up to 11 pictures in turn, each
// brought in by its own transition and held for its own display time, optionally drawn through
// masks so the background shows around (and, with a mask picture, inside) the picture.
//
// Ownership: the logo owns its pictures, masks and three timers. The two effects and the timers
// are created with the logo's owner (the saver window) as their owner; the effects die with it,
// the timers are destroyed by the logo.
#include <array>
#include <cstdint>
#include <memory>

#include "base/component.h"
#include "gfx/bitmap.h"
#include "gfx/rect.h"
#include "overlays/motionpath.h"
#include "package/format.h"

namespace effects {
class TBgEffect;
}
namespace components {
class TTimer;
}
namespace support {
class TThreadedTimer;
}

namespace overlays {

class TLogo {
public:
  static constexpr int kMaxPictures = package::format::kMaxLogoPictures;
  template <typename T>
  using PerPicture = std::array<T, kMaxPictures>;

  explicit TLogo(base::TComponent* owner);
  ~TLogo();
  TLogo(const TLogo&) = delete;
  TLogo& operator=(const TLogo&) = delete;

  // The number of pictures, 0 to kMaxPictures; any other count throws base::ERangeError, so
  // no per-picture table is ever indexed past its end.
  int NumberLogo() const { return numberLogo_; }
  void SetNumberLogo(int count);

  PerPicture<std::unique_ptr<gfx::TBitmap>> Pictures;
  PerPicture<std::unique_ptr<gfx::TBitmap>> Masks;  // only when LogoMaskEnabled
  TMotionPath Path;
  float MoveWidth = 0.0f, MoveHeight = 0.0f;
  int BigWidthLogo = 0, BigHeightLogo = 0;
  int Option1Logo = 0, Option2Logo = 0, Option3Logo = 0, Option4Logo = 0;
  int Option5Logo = 0, Option6Logo = 0, Option7Logo = 0, Option8Logo = 0;
  int EffectLogo = 0;
  int X = 0, Y = 0;
  bool Option10Logo = false, Option11Logo = false, Option12Logo = false, Option13Logo = false;
  PerPicture<int> EffectTypes{};
  PerPicture<int> TransitionSpeed{};
  PerPicture<int> DisplayTime{};
  PerPicture<int> LogoWidth{};
  PerPicture<int> LogoHeight{};
  PerPicture<bool> ImageVid{};
  PerPicture<bool> MaskEnabled{};
  bool LogoMaskEnabled = false;
  effects::TBgEffect* PictureEffect = nullptr;
  effects::TBgEffect* MaskEffect = nullptr;
  int CurrentPicture = 0;  // the next picture to bring in
  support::TThreadedTimer* MotionTimer = nullptr;
  components::TTimer* DisplayTimer = nullptr;
  support::TThreadedTimer* TransitionTimer = nullptr;

  // Composes picture j, centred on black in a box-sized bitmap, and its default mask.
  void BuildPicture(const gfx::TBitmap& decoded, int j);
  // Draws a mask picture into mask j, over the default mask's black rectangle.
  void BuildMask(const gfx::TBitmap& decoded, int j);
  // Configures the path from the screen size, the box size, the kind, options and flags.
  void ConfigurePath();
  void PrepareTransition();
  void Start();

  void MotionTimerTick(base::TObject* sender);
  void DisplayTimerTick(base::TObject* sender);
  void TransitionTimerTick(base::TObject* sender);

  // Where picture j sits in the box: centred, with the picture's own size.
  gfx::TRect PictureRect(int j) const;

private:
  // Steps both effects; the picture effect's result decides which picture timer runs next.
  void StepTransition();

  int numberLogo_ = 0;
};

}  // namespace overlays
