// One tick of each motion kind, written as the motion rules read: every stored float goes
// through ToSingle, every float-to-integer conversion through Trunc.
#include <algorithm>
#include <cmath>

#include "overlays/motionmath.h"
#include "overlays/motionpath.h"

namespace overlays {

namespace {

// Negating in 64 bits keeps the lowest 32-bit value defined: it wraps back to itself.
std::int32_t Negated(std::int32_t value) { return Wrapped(-std::int64_t{value}); }

}  // namespace

// The move comes before the edge tests, so the rectangle can stand past an edge for a tick: with
// area 100, width 20, x 78 and dx 5, x becomes 83, over the limit of 80, and dx turns to -5.
void TBounceMotion::Step() {
  x = Wrapped(std::int64_t{x} + dx);
  y = Wrapped(std::int64_t{y} + dy);
  // Two separate tests: a rectangle wider than the area can meet both and keep its direction.
  if (x < 0) dx = Negated(dx);
  if (std::int64_t{areaWidth} - spriteWidth < x) dx = Negated(dx);
  if (y < 0) dy = Negated(dy);
  if (std::int64_t{areaHeight} - spriteHeight < y) dy = Negated(dy);
}

void TOrbitMotion::Step() {
  if (spiral && turns == 0) return;
  t = Wrapped(std::int64_t{t} + speed);
  // At speed 1, t runs from 0 to 720, a full circle in half-degrees, and starts over at 721.
  double period = 721.0;
  if (spiral) {
    period = double(turns) * 721.0;
    // The radius shrinks by the same amount each tick, whatever the speed. At speed 1 it is about
    // zero when t reaches the period; at speed 2 the period ends in half the ticks, at about half
    // the radius.
    currentRadiusX = ToSingle(currentRadiusX - double(radiusX) / period);
    currentRadiusY = ToSingle(currentRadiusY - double(radiusY) / period);
  }
  if (double(t) >= period) {
    currentRadiusX = float(radiusX);
    currentRadiusY = float(radiusY);
    t = 0;
  }
  const float angle = Radians(Half(t));
  x = Trunc(std::cos(double(angle)) * currentRadiusX + centreX - Half(spriteWidth));
  y = Trunc(std::sin(double(angle)) * currentRadiusY + centreY - Half(spriteHeight));
}

void TBallMotion::Reset() {
  // At one degree a tick an arch takes 180 ticks, so an 1800-wide area with 5 arches gives 2
  // pixels a tick.
  dx = ToSingle(areaWidth / (double(bounces) * 180));
  xPos = 0.0f;
  angleStep = 1.0f;
  bounceIndex = 0;
  amplitude = Negated(dropHeight);
  // An arch runs from 0 to 180 degrees with its top at 90, so a run begins with the falling half
  // alone.
  angle = 90.0f;
}

void TBallMotion::Step() {
  if (bounces == 0 || damping == 0.0f) return;
  // A run starts on the first tick and again on the tick after the last arch.
  if (angle == 90.0f && bounceIndex == 0) Reset();
  const float a = Radians(double(angle) - 270);
  y = Trunc(double(floorY) - spriteHeight - std::cos(double(a)) * amplitude);
  x = leftToRight ? Trunc(xPos) : Trunc(double(areaWidth) - xPos - spriteWidth);
  xPos = ToSingle(double(xPos) + dx);
  angle = ToSingle(double(angle) + angleStep);
  if (angle >= 180.0f) {
    // Damping 2 halves the height and doubles both the angle step and dx: the next arch takes half
    // the ticks but covers about the same width.
    amplitude = Trunc(amplitude / double(damping));
    angleStep = ToSingle(double(angleStep) * damping);
    dx = ToSingle(double(dx) * damping);
    bounceIndex = Wrapped(std::int64_t{bounceIndex} + 1);
    angle = 0.0f;
    // The drop makes the index 1, so with 4 bounces the run ends when the fourth arch after it
    // lands and the index reaches 5.
    if (bounceIndex > bounces) {
      bounceIndex = 0;
      angle = 90.0f;
    }
  }
}

void TLissajousMotion::Step() {
  t = Wrapped(std::int64_t{t} + speed);
  // 7200 half-degrees are ten turns, in which a frequency in whole tenths completes whole cycles:
  // 0.3 makes 3.
  if (double(t) >= 7200.0) t = 0;
  const float angleX = Radians(double(Half(t)) * frequencyX);
  const float angleY = Radians(double(Half(t)) * frequencyY);
  x = Trunc(std::cos(double(angleX)) * amplitudeX + centreX - Half(spriteWidth));
  y = Trunc(std::sin(double(angleY)) * amplitudeY + centreY - Half(spriteHeight));
}

void TLineMotion::SetLine(std::int32_t p, std::int32_t q) {
  if (horizontal) {
    x0 = 0, x1 = areaWidth, y0 = p, y1 = q;
  } else {
    x0 = p, x1 = q, y0 = 0, y1 = areaHeight;
  }
  const double along = horizontal ? double(x1) - x0 : double(y1) - y0;
  const double across = horizontal ? double(y1) - y0 : double(x1) - x0;
  slope = along == 0 ? 0.0f : ToSingle(across / along);
  if (horizontal) {
    // The start lies one rectangle length back along the line: with p 0, q 400, width 800 and a
    // 40-wide rectangle, the slope is 0.5 and the start is (-40, -20).
    xStart = Wrapped(std::int64_t{x0} - spriteWidth);
    xEnd = Wrapped(std::int64_t{x1} - spriteWidth);
    yStart = Trunc(y0 - double(spriteWidth) * slope);
    yEnd = Trunc(y1 - double(spriteWidth) * slope);
  } else {
    xStart = Trunc(x0 - double(spriteHeight) * slope);
    xEnd = Trunc(x1 - double(spriteHeight) * slope);
    yStart = Wrapped(std::int64_t{y0} - spriteHeight);
    yEnd = Wrapped(std::int64_t{y1} - spriteHeight);
  }
  // A forward run starts one rectangle length before the line, a backward one at its end.
  xF = float(forward ? xStart : x1);
  yF = float(forward ? yStart : y1);
}

void TLineMotion::Step() {
  const std::int32_t extent = horizontal ? areaWidth : areaHeight;
  if (extent == 0) return;
  // Main is the coordinate along the line's axis, minor the one across it.
  float& main = horizontal ? xF : yF;
  float& minor = horizontal ? yF : xF;
  if (forward) {
    main = ToSingle(double(main) + speed);
    minor = ToSingle(minor + double(speed) * slope);
    // Ping-pong turns once the rectangle's front edge passes the far side, at 760 for a 40-wide
    // rectangle in an 800-wide area. A one-way run goes on to 800, fully outside, and starts over.
    if (pingPong && double(main) > (horizontal ? xEnd : yEnd)) forward = false;
    if (double(main) >= extent) {
      xF = float(xStart);
      yF = float(yStart);
    }
  } else {
    main = ToSingle(double(main) - speed);
    minor = ToSingle(minor - double(speed) * slope);
    if (pingPong && double(main) < (horizontal ? x0 : y0)) forward = true;
    if (double(main) <= (horizontal ? xStart : yStart)) {
      xF = float(x1);
      yF = float(y1);
    }
  }
  x = Trunc(xF);
  y = Trunc(yF);
}

void TTargetMotion::Aim(std::int32_t startX, std::int32_t startY, std::int32_t targetX,
                        std::int32_t targetY) {
  fromX = startX, fromY = startY, toX = targetX, toY = targetY;
  x = fromX, y = fromY;
  xF = float(fromX), yF = float(fromY);
  const double distX = double(toX) - fromX;
  const double distY = double(toY) - fromY;
  const double larger = std::max(std::abs(distX), std::abs(distY));
  // The longer distance gives 1 or -1, so speed counts pixels along that axis: 30 and -40 become
  // 0.75 and -1.
  unitX = larger == 0 ? 0.0f : ToSingle(distX / larger);
  unitY = larger == 0 ? 0.0f : ToSingle(distY / larger);
}

void TTargetMotion::Step() {
  if (x == toX || y == toY) return;
  // The floats carry the fractions that x and y drop: at 0.75 a tick from 0, x shows 0, 1, 2.
  xF = ToSingle(xF + double(speed) * unitX);
  yF = ToSingle(yF + double(speed) * unitY);
  x = Trunc(xF);
  y = Trunc(yF);
}

}  // namespace overlays
