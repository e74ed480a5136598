/*
 * Paints a picture of a monitor with a marker on each screen corner showing the action chosen
 * there. PaintMonitor takes the layout for the given area and the colours for the enabled state
 * from the component code, then paints from back to front: background, stand and case, desktop,
 * lamp, markers. Each group of shapes gets its own scoped Tools object, so the device context has
 * its old pen and brush back before the next group starts.
 */
#include "backends/win32/win_monitor.h"

#include "components/monitor_picture.h"

namespace platform::win32 {

using namespace components;
namespace {

COLORREF Colour(gfx::Pixel pixel) { return RGB(gfx::Red(pixel), gfx::Green(pixel), gfx::Blue(pixel)); }

gfx::Pixel FaceColour() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return gfx::MakePixel(GetRValue(face), GetGValue(face), GetBValue(face));
}

// Draws with a pen and a brush of the given colours, then puts the old ones back.
class Tools {
public:
  // The members are initialised in the order they are declared, so the pen and brush exist before
  // SelectObject swaps them in and returns the old ones.
  Tools(HDC dc, gfx::Pixel pen, gfx::Pixel brush, int width = 1)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, Colour(pen))), brush_(CreateSolidBrush(Colour(brush))),
        oldPen_(SelectObject(dc, pen_)), oldBrush_(SelectObject(dc, brush_)) {}
  // The old objects go back first, because GDI must not be asked to delete a pen or brush that is
  // still selected.
  ~Tools() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_, oldBrush_;
};

void Rounded(HDC dc, const gfx::TRect& r, int radius) {
  RoundRect(dc, r.Left, r.Top, r.Right, r.Bottom, 2 * radius, 2 * radius);
}

// No action leaves the corner bare, caNow gives a plain filled disc, and any other action gives a
// disc with a cross over it.
void PaintMarker(HDC dc, const TCornerMarker& marker, TCornerAction action, const TMonitorColours& colours) {
  if (action == TCornerAction::caNone) return;
  // Halving drops the remainder: a Size of 15 gives r = 7 and a disc box 14 wide.
  const int r = marker.Size / 2;
  const gfx::TPoint c = marker.Centre;
  const bool now = action == TCornerAction::caNow;
  {
    Tools disc(dc, colours.Outline, now ? colours.Now : colours.MarkerFace);
    Ellipse(dc, c.X - r, c.Y - r, c.X + r, c.Y + r);
  }
  if (now) return;
  Tools cross(dc, colours.Never, colours.Never, marker.Stroke);
  MoveToEx(dc, c.X - marker.Arm, c.Y - marker.Arm, nullptr);
  LineTo(dc, c.X + marker.Arm, c.Y + marker.Arm);
  MoveToEx(dc, c.X - marker.Arm, c.Y + marker.Arm, nullptr);
  LineTo(dc, c.X + marker.Arm, c.Y - marker.Arm);
}

}  // namespace

void PaintMonitor(HDC dc, const RECT& area, const TMonitorControl& monitor) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const TMonitorPicture p = MonitorPicture(int(area.right - area.left), int(area.bottom - area.top));
  const TMonitorColours colours = MonitorColours(monitor.Enabled(), FaceColour());
  {
    Tools face(dc, colours.Outline, colours.Case);
    Rectangle(dc, p.Neck.Left, p.Neck.Top, p.Neck.Right, p.Neck.Bottom);
    Rounded(dc, p.Foot, p.FootRadius);
    Rounded(dc, p.Body, p.BodyRadius);
  }
  {
    Tools desktop(dc, colours.Outline, colours.Desktop);
    Rectangle(dc, p.Screen.Left, p.Screen.Top, p.Screen.Right, p.Screen.Bottom);
  }
  {
    Tools led(dc, colours.Outline, colours.Now);
    Ellipse(dc, p.Led.Left, p.Led.Top, p.Led.Right, p.Led.Bottom);
  }
  // The enumerators from scTopLeft to scBottomLeft must stay consecutive, since the loop counts
  // through them and uses the same number as the index into Markers.
  for (int corner = scTopLeft; corner <= scBottomLeft; ++corner)
    PaintMarker(dc, p.Markers[std::size_t(corner)], monitor.Corner(TScreenCorner(corner)), colours);
}

}  // namespace platform::win32
