/*
 * Spreads one set of settings over the six motion records and copies the moving record's position
 * out. The arguments mean different things to different records: a is a speed for the line but a
 * number of arches for the ball. The setters don't look at Kind, so it can be chosen before or
 * after them.
 */
#include "overlays/motionpath.h"

#include "overlays/motionmath.h"
#include "package/motion_kinds.h"

namespace overlays {

namespace {

template <typename... Motions>
void SetAreaOf(std::int32_t width, std::int32_t height, Motions&... motions) {
  ((motions.areaWidth = width, motions.areaHeight = height), ...);
}

template <typename... Motions>
void SetSpriteSizeOf(std::int32_t width, std::int32_t height, Motions&... motions) {
  ((motions.spriteWidth = width, motions.spriteHeight = height), ...);
}

template <typename Motion>
void StepAndCopy(Motion& motion, std::int32_t& x, std::int32_t& y) {
  motion.Step();
  x = motion.x;
  y = motion.y;
}

}  // namespace

void TMotionPath::SetArea(std::int32_t width, std::int32_t height) {
  SetAreaOf(width, height, Bounce, Orbit, Lissajous, Line);
  Orbit.centreX = Lissajous.centreX = Half(width);
  Orbit.centreY = Lissajous.centreY = Half(height);
  Ball.areaWidth = static_cast<float>(width);
  Ball.floorY = height;
  // With the drop as high as the area, the ball starts just above the top edge.
  Ball.dropHeight = height;
}

void TMotionPath::SetSpriteSize(std::int32_t width, std::int32_t height) {
  SetSpriteSizeOf(width, height, Bounce, Orbit, Ball, Lissajous, Line);
}

void TMotionPath::SetRadii(std::int32_t rx, std::int32_t ry) {
  Orbit.radiusX = rx;
  // The orbit's position comes from the current radii, which a spiral shrinks, so they return to
  // full size here.
  Orbit.currentRadiusX = static_cast<float>(rx);
  Orbit.radiusY = ry;
  Orbit.currentRadiusY = static_cast<float>(ry);
  Lissajous.amplitudeX = rx;
  Lissajous.amplitudeY = ry;
}

void TMotionPath::SetSpeeds(float a, float b, float c) {
  // The bounce keeps the direction it has; zero counts as positive.
  const double sx = Bounce.dx >= 0 ? 1.0 : -1.0;
  const double sy = Bounce.dy >= 0 ? 1.0 : -1.0;
  // With dx -3 and a 5, dx becomes -5.
  Bounce.dx = Trunc(sx * a);
  Bounce.dy = Trunc(sy * b);
  Orbit.speed = Trunc(a);
  if (Orbit.spiral) {
    Orbit.turns = Trunc(b);
    // A new turn count changes the spiral's period, so its phase starts again.
    Orbit.t = 0;
  }
  Ball.bounces = Trunc(a);
  Ball.damping = b;
  Lissajous.frequencyY = a;
  Lissajous.frequencyX = b;
  Lissajous.speed = Trunc(c);
  Line.speed = Trunc(a);
  Target.speed = Trunc(a);
}

void TMotionPath::SetFlags(bool f1, bool f2, bool f3) {
  Orbit.spiral = f1;
  Ball.leftToRight = f1;
  Line.forward = f1;
  Line.pingPong = f2;
  Line.horizontal = f3;
}

void TMotionPath::Step() {
  switch (Kind) {
    case package::mkBounce: StepAndCopy(Bounce, X, Y); break;
    case package::mkOrbit: StepAndCopy(Orbit, X, Y); break;
    case package::mkBall: StepAndCopy(Ball, X, Y); break;
    case package::mkLissajous: StepAndCopy(Lissajous, X, Y); break;
    case package::mkLine: StepAndCopy(Line, X, Y); break;
    case package::mkTarget: StepAndCopy(Target, X, Y); break;
    // Standing still and unknown kinds leave X and Y as they were.
    default: break;
  }
}

}  // namespace overlays
