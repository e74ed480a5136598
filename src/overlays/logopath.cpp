// The logo's settings as motion-path parameters: sizes in a 281 x 193 design area scaled to the
// screen, speeds and flags by motion kind.
#include "overlays/logo.h"
#include "overlays/motionmath.h"
#include "package/motion_kinds.h"

namespace overlays {

namespace {

// The design-area scale factors are held in extended precision and the products formed left to
// right in it; the float32 rounding afterwards lets 281 design units map onto the whole width.
constexpr long double k281 = 1.0L / 281;
constexpr long double k193 = 1.0L / 193;

std::int32_t ScaledToScreen(long double scale, float screen, int designUnits) {
  return Trunc(static_cast<float>(scale * screen * float(designUnits)));
}

}  // namespace

void TLogo::ConfigurePath() {
  Path.SetArea(Trunc(MoveWidth), Trunc(MoveHeight));
  Path.SetSpriteSize(BigWidthLogo, BigHeightLogo);
  Path.SetKind(EffectLogo);
  const std::int32_t rx = ScaledToScreen(k281, MoveWidth, Option1Logo);
  const std::int32_t ry = ScaledToScreen(k193, MoveHeight, Option2Logo);
  Path.SetRadii(rx, ry);
  float a = float(Option3Logo), b = float(Option4Logo);
  const float c = float(Option5Logo);
  // Frequencies and the damping are given in tenths.
  if (EffectLogo == package::mkLissajous) {
    a = ToSingle(a * 0.1);
    b = ToSingle(b * 0.1);
  } else if (EffectLogo == package::mkBall) {
    b = ToSingle(b * 0.1);
  }
  Path.SetFlags(Option10Logo, Option11Logo, Option12Logo);
  Path.SetSpeeds(a, b, c);
  Path.SetLine(rx, ry);
}

}  // namespace overlays
