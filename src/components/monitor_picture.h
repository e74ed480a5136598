#pragma once
// The picture the hot-corner control shows, worked out for the size its window has: where the
// case, the screen and the stand go, the colour of each part, where each corner's marker sits,
// and which corner a point of the picture belongs to. The backends only draw these shapes.
#include <array>
#include <optional>

#include "components/controls.h"
#include "gfx/brush.h"
#include "gfx/color.h"
#include "gfx/rect.h"

namespace components {

struct TMonitorColours {
  gfx::Pixel Case, Outline, Desktop, Now, Never, MarkerFace;
};

// The picture's colours; disabled, each fades half-way from its grey towards the dialog's face
// colour, as the system's own controls fade.
TMonitorColours MonitorColours(bool enabled, gfx::Pixel face);

// A corner's marker: a disc filled with the Now colour, or a disc in the marker face colour
// crossed out in the Never colour.
struct TCornerMarker {
  gfx::TPoint Centre;
  int Size = 0;     // the disc's diameter
  int Arm = 0;      // half the length of each stroke of the cross, along each axis
  int Stroke = 0;   // the cross's pen width
};

// Every shape in the window's pixels, origin at its top-left corner. The rectangles' right and
// bottom are exclusive; the radii are those of the rounded corners.
struct TMonitorPicture {
  gfx::TRect Body, Screen, Neck, Foot, Led;
  int BodyRadius = 0, FootRadius = 0;
  std::array<TCornerMarker, 4> Markers{};  // indexed by TScreenCorner
};

TMonitorPicture MonitorPicture(int width, int height);

// The corner whose area (a third of the case's width and height, at that corner) holds the
// point; nothing in between or outside the case.
std::optional<TScreenCorner> MonitorCornerAt(int width, int height, gfx::TPoint point);

}  // namespace components
