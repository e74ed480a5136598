/*
 * Computes the geometry and colours of a monitor picture and maps points on it back to screen
 * corners. MonitorPicture and MonitorCornerAt both start from Body, so the drawn case and the
 * clickable area agree as long as both get the same size.
 */
#include "components/monitor_picture.h"

#include <algorithm>

namespace components {
namespace {

constexpr TMonitorColours kColours = {
    .Case = 0xC8C8C0, .Outline = 0x404040, .Desktop = 0x008080,
    .Now = 0x20D040, .Never = 0xE02020, .MarkerFace = 0xFFFFFF,
};

// Reduces the colour to its weighted brightness and averages that with each channel of the face:
// white has grey 255, which over a face channel of 192 gives 223.
gfx::Pixel Faded(gfx::Pixel colour, gfx::Pixel face) {
  const int grey = (gfx::Red(colour) * 30 + gfx::Green(colour) * 59 + gfx::Blue(colour) * 11) / 100;
  const auto half = [grey](int channel) { return std::uint8_t((grey + channel) / 2); };
  return gfx::MakePixel(half(gfx::Red(face)), half(gfx::Green(face)), half(gfx::Blue(face)));
}

gfx::TRect Body(int width, int height) { return {0, 0, width, height * 4 / 5}; }

}  // namespace

TMonitorColours MonitorColours(bool enabled, gfx::Pixel face) {
  if (enabled) return kColours;
  return {Faded(kColours.Case, face),    Faded(kColours.Outline, face), Faded(kColours.Desktop, face),
          Faded(kColours.Now, face),     Faded(kColours.Never, face),   Faded(kColours.MarkerFace, face)};
}

TMonitorPicture MonitorPicture(int width, int height) {
  TMonitorPicture p;
  p.Body = Body(width, height);
  const int dx = p.Body.Width() * 9 / 100, dy = p.Body.Height() * 9 / 100;
  p.Screen = {dx, dy, p.Body.Right - dx, p.Body.Bottom - p.Body.Height() * 15 / 100};
  // Starts one pixel inside the body, as the foot does inside the neck, so rounding leaves no gap
  // between the parts.
  p.Neck = {width * 40 / 100, p.Body.Bottom - 1, width * 60 / 100, p.Body.Bottom + height * 9 / 100};
  p.Foot = {width * 22 / 100, p.Neck.Bottom - 1, width * 78 / 100, height};
  p.BodyRadius = std::min(width, height) / 20;
  p.FootRadius = 4;
  // The power light sits on the case's lower rim, below the screen's right edge.
  const int led = std::max(3, height * 2 / 100);
  const int ledTop = (p.Screen.Bottom + p.Body.Bottom) / 2 - led / 2;
  p.Led = {p.Screen.Right - led, ledTop, p.Screen.Right, ledTop + led};

  // For a 200 by 150 picture the screen is 164 by 92, so the size is 92 / 5 = 18 and the inset 12,
  // putting the first marker's centre at 30, 22.
  const int size = std::clamp(std::min(p.Screen.Width(), p.Screen.Height()) / 5, 8, 28);
  const int inset = size / 2 + 3;
  // Listed in the order of TScreenCorner, so a marker's index is its corner.
  const std::array<gfx::TPoint, 4> centres = {{{p.Screen.Left + inset, p.Screen.Top + inset},
                                               {p.Screen.Right - inset, p.Screen.Top + inset},
                                               {p.Screen.Right - inset, p.Screen.Bottom - inset},
                                               {p.Screen.Left + inset, p.Screen.Bottom - inset}}};
  for (std::size_t corner = 0; corner < centres.size(); ++corner)
    p.Markers[corner] = {centres[corner], size, size / 4, std::max(2, size / 6)};
  return p;
}

std::optional<TScreenCorner> MonitorCornerAt(int width, int height, gfx::TPoint point) {
  const gfx::TRect body = Body(width, height);
  // Also turns away every point when the body is empty, which keeps the divisions below from
  // dividing by zero.
  if (point.X < body.Left || point.X >= body.Right || point.Y < body.Top || point.Y >= body.Bottom)
    return std::nullopt;
  // Splits the body into thirds, numbered 0 to 2; the middle column and row belong to no corner.
  // In a body 200 wide, x 66 is still column 0 and x 67 is column 1.
  const int column = 3 * (point.X - body.Left) / body.Width();
  const int row = 3 * (point.Y - body.Top) / body.Height();
  if (column == 1 || row == 1) return std::nullopt;
  if (row == 0) return column == 0 ? scTopLeft : scTopRight;
  return column == 0 ? scBottomLeft : scBottomRight;
}

}  // namespace components
