#include "overlays/motionpath.h"

#include "overlays/motionmath.h"

namespace overlays {

void TMotionPath::SetArea(std::int32_t width, std::int32_t height) {
  Bounce.areaWidth = width;
  Bounce.areaHeight = height;
  Orbit.areaWidth = width;
  Orbit.areaHeight = height;
  Orbit.centreX = Half(width);
  Orbit.centreY = Half(height);
  Lissajous.areaWidth = width;
  Lissajous.areaHeight = height;
  Lissajous.centreX = Half(width);
  Lissajous.centreY = Half(height);
  Ball.areaWidth = static_cast<float>(width);
  Ball.floorY = height;
  Ball.dropHeight = height;
  Line.areaWidth = width;
  Line.areaHeight = height;
}

void TMotionPath::SetSpriteSize(std::int32_t width, std::int32_t height) {
  Bounce.spriteWidth = width;
  Bounce.spriteHeight = height;
  Orbit.spriteWidth = width;
  Orbit.spriteHeight = height;
  Ball.spriteWidth = width;
  Ball.spriteHeight = height;
  Lissajous.spriteWidth = width;
  Lissajous.spriteHeight = height;
  Line.spriteWidth = width;
  Line.spriteHeight = height;
}

void TMotionPath::SetRadii(std::int32_t rx, std::int32_t ry) {
  Orbit.radiusX = rx;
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
  Bounce.dx = Trunc(sx * a);
  Bounce.dy = Trunc(sy * b);
  Orbit.speed = Trunc(a);
  if (Orbit.spiral) {
    Orbit.turns = Trunc(b);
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

namespace {

template <typename Motion>
void StepAndCopy(Motion& motion, std::int32_t& x, std::int32_t& y) {
  motion.Step();
  x = motion.x;
  y = motion.y;
}

}  // namespace

void TMotionPath::Step() {
  switch (Kind) {
    case 1: StepAndCopy(Bounce, X, Y); break;
    case 2: StepAndCopy(Orbit, X, Y); break;
    case 3: StepAndCopy(Ball, X, Y); break;
    case 4: StepAndCopy(Lissajous, X, Y); break;
    case 5: StepAndCopy(Line, X, Y); break;
    case 6: StepAndCopy(Target, X, Y); break;
    default: break;
  }
}

}  // namespace overlays
