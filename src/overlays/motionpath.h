#pragma once
// The top-left position of a rectangle moving over an area, one tick at a time, in one of six
// motion kinds. Each kind is a plain record with its own copy of the area and rectangle size;
// the path's setters write every record that uses a value, and Step advances the selected one.
//
// A divisor of zero in a kind's configuration (no arches or no damping in the ball, no turns in
// the spiral, no extent along the line's main axis) makes that kind stand still where it is.
#include <cstdint>

namespace overlays {

struct TBounceMotion {
  std::int32_t dx = 1, dy = 1;
  std::int32_t x = 0, y = 0;
  std::int32_t areaWidth = 100, areaHeight = 100;
  std::int32_t spriteWidth = 0, spriteHeight = 0;

  void Step();
};

struct TOrbitMotion {
  bool spiral = false;
  std::int32_t x = 0, y = 0;
  std::int32_t areaWidth = 100, areaHeight = 100;
  std::int32_t centreX = 50, centreY = 50;
  std::int32_t spriteWidth = 0, spriteHeight = 0;
  std::int32_t speed = 1;
  std::int32_t radiusX = 50, radiusY = 50;
  std::int32_t turns = 0;
  std::int32_t t = 0;  // half-degrees
  float currentRadiusX = 0.0f, currentRadiusY = 0.0f;

  void Step();
};

struct TBallMotion {
  std::int32_t floorY = 300;
  float areaWidth = 300.0f;
  std::int32_t spriteHeight = 0, spriteWidth = 0;
  std::int32_t dropHeight = 300;
  std::int32_t bounces = 4;
  float damping = 2.0f;
  std::int32_t x = 0, y = 0;
  bool leftToRight = true;
  float xPos = 0.0f;
  float dx = 0.0f;
  float angleStep = 1.0f;
  std::int32_t bounceIndex = 0;  // 0 during the drop
  float angle = 90.0f;           // degrees within the current arch
  std::int32_t amplitude = 0;    // minus the current arch height

  void Reset();
  void Step();
};

struct TLissajousMotion {
  std::int32_t amplitudeX = 50, amplitudeY = 50;
  std::int32_t x = 0, y = 0;
  std::int32_t areaWidth = 100, areaHeight = 100;
  std::int32_t centreX = 50, centreY = 50;
  std::int32_t spriteWidth = 0, spriteHeight = 0;
  std::int32_t speed = 1;
  float frequencyY = 1.0f;
  float frequencyX = 2.0f;
  std::int32_t t = 0;  // half-degrees

  void Step();
};

struct TLineMotion {
  std::int32_t speed = 1;
  std::int32_t x = 0, y = 0;
  std::int32_t areaWidth = 100, areaHeight = 100;
  std::int32_t spriteWidth = 0, spriteHeight = 0;
  bool forward = true;
  bool pingPong = false;
  float yF = 0.0f;
  float xF = 0.0f;
  float slope = 0.0f;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int32_t xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
  bool horizontal = true;

  // p and q are the line's ends across the main axis: y at the left and right edges of a
  // horizontal line, x at the top and bottom edges of a vertical one.
  void SetLine(std::int32_t p, std::int32_t q);
  void Step();
};

struct TTargetMotion {
  std::int32_t speed = 2;
  std::int32_t x = 0, y = 0;
  std::int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
  float xF = 0.0f, yF = 0.0f;
  float unitX = 0.0f, unitY = 0.0f;  // larger component +-1

  // Puts the rectangle at the start point, heading for the target.
  void Aim(std::int32_t startX, std::int32_t startY, std::int32_t targetX, std::int32_t targetY);
  void Step();
};

class TMotionPath {
public:
  std::int32_t X = 0;
  std::int32_t Y = 0;
  TBounceMotion Bounce;
  TOrbitMotion Orbit;
  TLissajousMotion Lissajous;
  TBallMotion Ball;
  TLineMotion Line;
  TTargetMotion Target;
  std::int32_t Kind = 0;

  void SetArea(std::int32_t width, std::int32_t height);
  void SetSpriteSize(std::int32_t width, std::int32_t height);
  void SetKind(std::int32_t kind) { Kind = kind; }
  void SetRadii(std::int32_t rx, std::int32_t ry);
  // Reads the orbit's spiral flag: SetFlags comes first.
  void SetSpeeds(float a, float b, float c);
  void SetFlags(bool f1, bool f2, bool f3);
  // Reads the line's flags, the area and the rectangle size: the other setters come first.
  void SetLine(std::int32_t p, std::int32_t q) { Line.SetLine(p, q); }
  void Step();
};

}  // namespace overlays
