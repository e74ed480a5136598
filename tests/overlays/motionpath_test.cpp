/*
 * Checks TMotionPath, which moves a position one Step at a time along one of six kinds of path.
 * The main test replays the positions of an included reference table. The others pin down the
 * initial values, what new speeds do to a path already in motion, and input that must leave the
 * position alone or the arithmetic defined. Configured turns a Config row into a path through the
 * setters.
 */
#include "overlays/motionpath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace overlays {
namespace {

struct Row {
  int tick, x, y;
};

// The meaning of speeds depends on the kind: for the ball they hold the number of arches and the
// damping, for the spiral the speed and the turns. The first flag switches the spiral on, and the
// third makes a line horizontal. Rows are written in field order, so a field moved here has to
// move in the tables too.
struct Config {
  const char* name;
  int kind;
  int area[2];
  int sprite[2];
  int radii[2];
  float speeds[3];
  bool flags[3];
  int line[2];
  bool aimed;
  int aim[4];
};

struct RefCase {
  Config config;
  std::vector<Row> rows;
};

// (tick, X, Y) after each listed Step, computed by motion_reference.py beside this file.
const std::vector<RefCase> kReference = {
#include "overlays/motion_reference.inc"
};

// The order the logo set-up configures a path in.
TMotionPath Configured(const Config& c) {
  TMotionPath path;
  path.SetArea(c.area[0], c.area[1]);
  path.SetSpriteSize(c.sprite[0], c.sprite[1]);
  path.SetKind(c.kind);
  path.SetRadii(c.radii[0], c.radii[1]);
  // The flags go before the speeds, because SetSpeeds takes over the number of turns only when the
  // spiral is already on.
  path.SetFlags(c.flags[0], c.flags[1], c.flags[2]);
  path.SetSpeeds(c.speeds[0], c.speeds[1], c.speeds[2]);
  path.SetLine(c.line[0], c.line[1]);
  if (c.aimed) path.Target.Aim(c.aim[0], c.aim[1], c.aim[2], c.aim[3]);
  return path;
}

TEST(MotionPath, EveryKindFollowsItsReferenceSequence) {
  // An empty table would let the loops below pass without a single comparison.
  ASSERT_FALSE(kReference.empty());
  for (const RefCase& ref : kReference) {
    TMotionPath path = Configured(ref.config);
    int tick = 0;
    for (const Row& row : ref.rows) {
      // The count carries over from row to row, so a row's tick is the total number of steps since
      // the start, and the rows need rising ticks.
      while (tick < row.tick) {
        path.Step();
        ++tick;
      }
      EXPECT_EQ(path.X, row.x) << ref.config.name << ", tick " << row.tick;
      EXPECT_EQ(path.Y, row.y) << ref.config.name << ", tick " << row.tick;
    }
  }
}

TEST(MotionPath, ConstructionGivesTheInitialValues) {
  const TMotionPath path;
  EXPECT_EQ(path.Kind, 0);
  EXPECT_EQ(path.Bounce.dx, 1);
  EXPECT_EQ(path.Orbit.centreX, 50);
  EXPECT_EQ(path.Orbit.currentRadiusX, 0.0f);
  EXPECT_EQ(path.Ball.floorY, 300);
  EXPECT_EQ(path.Ball.areaWidth, 300.0f);
  EXPECT_EQ(path.Ball.bounces, 4);
  EXPECT_EQ(path.Ball.damping, 2.0f);
  EXPECT_EQ(path.Ball.angle, 90.0f);
  EXPECT_TRUE(path.Ball.leftToRight);
  EXPECT_EQ(path.Lissajous.frequencyY, 1.0f);
  EXPECT_EQ(path.Lissajous.frequencyX, 2.0f);
  EXPECT_TRUE(path.Line.forward);
  EXPECT_TRUE(path.Line.horizontal);
  EXPECT_FALSE(path.Line.pingPong);
  EXPECT_EQ(path.Target.speed, 2);
}

TEST(MotionPath, KindsOutsideOneToSixLeaveThePositionAlone) {
  // Radii, speeds and line are all non-zero, so a kind that ran by mistake would move the position
  // away from (0, 0).
  for (int kind : {0, 7, -1, 100}) {
    TMotionPath path = Configured({"", kind, {100, 100}, {10, 10}, {40, 40}, {3, 2, 1},
                                   {true, true, true}, {10, 20}, false, {}});
    for (int i = 0; i < 10; ++i) path.Step();
    EXPECT_EQ(path.X, 0) << "kind " << kind;
    EXPECT_EQ(path.Y, 0) << "kind " << kind;
  }
}

TEST(MotionPath, BounceSpeedsKeepTheCurrentDirection) {
  TMotionPath path;
  // The sign of the present dx is carried into the new value: dx starts at 1, so -3 gives -3, and
  // after that 4 gives -4. dy stays positive and takes 5 as it is.
  path.SetSpeeds(-3, 2, 0);
  EXPECT_EQ(path.Bounce.dx, -3);
  EXPECT_EQ(path.Bounce.dy, 2);
  path.SetSpeeds(4, 5, 0);
  EXPECT_EQ(path.Bounce.dx, -4);
  EXPECT_EQ(path.Bounce.dy, 5);
  path.SetSpeeds(0, 5, 0);
  path.SetSpeeds(6, 5, 0);  // zero counts as positive
  EXPECT_EQ(path.Bounce.dx, 6);
}

TEST(MotionPath, SpiralSpeedsRestartThePhaseOnlyWithTheSpiralOn) {
  TMotionPath path;
  path.SetKind(2);
  path.SetSpeeds(5, 3, 0);
  path.Step();
  // One step at speed 5 has put t at 5. With the spiral off the phase is kept, so setting the
  // speeds does not make the orbit jump, and the 3 is not taken as turns.
  path.SetSpeeds(5, 3, 0);
  EXPECT_EQ(path.Orbit.t, 5);
  EXPECT_EQ(path.Orbit.turns, 0);
  path.SetFlags(true, false, false);
  path.SetSpeeds(5, 3, 0);
  EXPECT_EQ(path.Orbit.t, 0);
  EXPECT_EQ(path.Orbit.turns, 3);
}

// A zero divisor would otherwise make the position infinite or undefined.
TEST(MotionPath, ZeroDivisorsStandStill) {
  const Config cases[] = {
      {"ball without arches", 3, {300, 200}, {10, 10}, {0, 0}, {0, 2, 0}, {}, {}, false, {}},
      {"ball without damping", 3, {300, 200}, {10, 10}, {0, 0}, {4, 0, 0}, {}, {}, false, {}},
      {"spiral without turns", 2, {300, 200}, {10, 10}, {50, 40}, {3, 0, 0}, {true, false, false},
       {}, false, {}},
      {"horizontal line, no width", 5, {0, 200}, {10, 10}, {0, 0}, {3, 0, 0},
       {true, false, true}, {5, 50}, false, {}},
      {"vertical line, no height", 5, {300, 0}, {10, 10}, {0, 0}, {3, 0, 0},
       {false, true, false}, {5, 50}, false, {}},
  };
  for (const Config& c : cases) {
    TMotionPath path = Configured(c);
    for (int i = 0; i < 50; ++i) path.Step();
    EXPECT_EQ(path.X, 0) << c.name;
    EXPECT_EQ(path.Y, 0) << c.name;
  }
}

// Settings can hold any integer: the arithmetic must stay defined (the sanitizer build checks).
TEST(MotionPath, AbsurdValuesStayDefined) {
  for (int kind = 1; kind <= 6; ++kind) {
    for (bool flag : {false, true}) {
      // 3e9 lies above the int limit of 2147483647, where a plain conversion from float is
      // undefined, and INT_MIN has no positive counterpart in an int.
      TMotionPath path = Configured({"", kind, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX},
                                     {INT_MAX, INT_MIN}, {3e9f, -3e9f, 3e9f},
                                     {flag, true, flag}, {INT_MIN, INT_MAX}, true,
                                     {INT_MIN, INT_MAX, INT_MAX, INT_MIN}});
      for (int i = 0; i < 300; ++i) path.Step();
      // Positions are not compared; getting through 300 steps is the result.
      SUCCEED();
    }
  }
}

}  // namespace
}  // namespace overlays
