#pragma once
// The motion kinds of a logo ("EffectLogo" + i) and of the video window ("VidEffect"): what
// each makes of the option values, and which bars the configuration dialog shows for it.
#include <cstdint>
#include <span>

namespace package {

// The stored numbers.
enum TMotionKind : std::int32_t { mkStill = 0, mkBounce, mkOrbit, mkBall, mkLissajous, mkLine, mkTarget };

// The dialog's motion bars for a kind.
enum class TMotionBars {
  mbNone,            // no bar
  mbSpeedAndSteps,   // Speed, H-Step and V-Step
  mbSpeedAndStep,    // Speed and one bar captioned "  Step"
  mbSpeed,           // Speed alone
};

struct TMotionKindInfo {
  TMotionKind Kind;
  const char* Name;
  const char* Sizes;  // Option1, Option2
  const char* Option3;
  const char* Option4;
  const char* Option5;
  const char* Flags;  // Option10, Option11, Option12
  TMotionBars Bars;
};

inline constexpr TMotionKindInfo kMotionKinds[] = {
    {mkStill, "none: stands still", "", "", "", "", "", TMotionBars::mbNone},
    {mkBounce, "bounce off the screen's edges", "", "horizontal pixels a step", "vertical pixels a step", "", "",
     TMotionBars::mbSpeedAndSteps},
    {mkOrbit, "orbit (a spiral with Option10)", "x and y radius", "phase speed, half-degrees a step", "spiral turns",
     "", "Option10: spiral", TMotionBars::mbSpeedAndStep},
    {mkBall, "ball bouncing along the floor", "", "number of arches", "damping, in tenths (20 = 2.0)", "",
     "Option10: travels left to right", TMotionBars::mbSpeed},
    {mkLissajous, "Lissajous figure", "x and y amplitude", "y frequency, in tenths", "x frequency, in tenths",
     "phase speed, half-degrees a step", "", TMotionBars::mbSpeedAndStep},
    {mkLine, "line", "the line's ends across its main axis", "pixels a step along the line", "", "",
     "Option10: forward; Option11: ping-pong; Option12: horizontal", TMotionBars::mbSpeedAndStep},
    {mkTarget, "target run: no setting gives it a target, so it stays in the top-left corner", "", "pixels a step",
     "", "", "", TMotionBars::mbSpeedAndStep},
};

// The row of a stored number; null for a number that is no kind (such a logo stands still).
inline const TMotionKindInfo* MotionKindOf(std::int32_t kind) {
  for (const TMotionKindInfo& info : kMotionKinds)
    if (info.Kind == kind) return &info;
  return nullptr;
}

// The dialog decides by comparison, not by row: a number above the kinds gets the bars of the
// kinds above the ball, a negative one none.
inline TMotionBars MotionBarsOf(std::int32_t kind) {
  if (kind <= mkStill) return TMotionBars::mbNone;
  if (const TMotionKindInfo* info = MotionKindOf(kind)) return info->Bars;
  return TMotionBars::mbSpeedAndStep;
}

}  // namespace package
