#include "backends/win32/win_monitor.h"

#include <algorithm>
#include <array>

namespace platform::win32 {

using namespace components;
namespace {

constexpr COLORREF kCase = RGB(0xC8, 0xC8, 0xC0);
constexpr COLORREF kOutline = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kDesktop = RGB(0x00, 0x80, 0x80);
constexpr COLORREF kNow = RGB(0x20, 0xD0, 0x40);
constexpr COLORREF kNever = RGB(0xE0, 0x20, 0x20);
constexpr COLORREF kMarkerFace = RGB(0xFF, 0xFF, 0xFF);

RECT Body(const RECT& area) {
  return RECT{area.left, area.top, area.right, area.top + (area.bottom - area.top) * 4 / 5};
}

RECT Screen(const RECT& body) {
  const int dx = (body.right - body.left) * 9 / 100, dy = (body.bottom - body.top) * 9 / 100;
  return RECT{body.left + dx, body.top + dy, body.right - dx, body.bottom - dy * 15 / 9};
}

// Disabled, every colour fades towards the dialog's face, as the system's controls do.
COLORREF Shade(COLORREF colour, bool enabled) {
  if (enabled) return colour;
  const int grey = (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB((grey + GetRValue(face)) / 2, (grey + GetGValue(face)) / 2, (grey + GetBValue(face)) / 2);
}

// Draws with a pen and a brush of the given colours, then puts the old ones back.
class Tools {
public:
  Tools(HDC dc, COLORREF pen, COLORREF brush, int width = 1)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, pen)), brush_(CreateSolidBrush(brush)),
        oldPen_(SelectObject(dc, pen_)), oldBrush_(SelectObject(dc, brush_)) {}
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

void PaintMarker(HDC dc, POINT centre, int size, TCornerAction action, bool enabled) {
  if (action == TCornerAction::caNone) return;
  const int r = size / 2;
  const COLORREF colour = Shade(action == TCornerAction::caNow ? kNow : kNever, enabled);
  {
    Tools disc(dc, Shade(kOutline, enabled),
               action == TCornerAction::caNow ? colour : Shade(kMarkerFace, enabled));
    Ellipse(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r);
  }
  if (action != TCornerAction::caNever) return;
  const int arm = size / 4;
  Tools cross(dc, colour, colour, std::max(2, size / 6));
  MoveToEx(dc, centre.x - arm, centre.y - arm, nullptr);
  LineTo(dc, centre.x + arm, centre.y + arm);
  MoveToEx(dc, centre.x - arm, centre.y + arm, nullptr);
  LineTo(dc, centre.x + arm, centre.y - arm);
}

}  // namespace

void PaintMonitor(HDC dc, const RECT& area, const TMonitorControl& monitor) {
  const bool enabled = monitor.Enabled();
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const int w = int(area.right - area.left), h = int(area.bottom - area.top);
  const RECT body = Body(area);
  const RECT screen = Screen(body);
  {
    Tools face(dc, Shade(kOutline, enabled), Shade(kCase, enabled));
    const int neckBottom = body.bottom + h * 9 / 100;
    Rectangle(dc, area.left + w * 40 / 100, body.bottom - 1, area.left + w * 60 / 100, neckBottom);
    RoundRect(dc, area.left + w * 22 / 100, neckBottom - 1, area.left + w * 78 / 100, area.bottom, 8, 8);
    const int radius = std::min(w, h) / 10;
    RoundRect(dc, body.left, body.top, body.right, body.bottom, radius, radius);
  }
  {
    Tools desktop(dc, Shade(kOutline, enabled), Shade(kDesktop, enabled));
    Rectangle(dc, screen.left, screen.top, screen.right, screen.bottom);
  }
  const int size = std::clamp(int(std::min(screen.right - screen.left, screen.bottom - screen.top)) / 5, 8, 28);
  const int inset = size / 2 + 3;
  const std::array<POINT, 4> centres = {{{screen.left + inset, screen.top + inset},
                                         {screen.right - inset, screen.top + inset},
                                         {screen.right - inset, screen.bottom - inset},
                                         {screen.left + inset, screen.bottom - inset}}};
  for (int corner = scTopLeft; corner <= scBottomLeft; ++corner)
    PaintMarker(dc, centres[std::size_t(corner)], size,
                monitor.Corner(TScreenCorner(corner)), enabled);
}

std::optional<TScreenCorner> MonitorCornerAt(const RECT& area, int x, int y) {
  const RECT body = Body(area);
  if (x < body.left || x >= body.right || y < body.top || y >= body.bottom) return std::nullopt;
  const int column = std::clamp(3 * (x - int(body.left)) / std::max(int(body.right - body.left), 1), 0, 2);
  const int row = std::clamp(3 * (y - int(body.top)) / std::max(int(body.bottom - body.top), 1), 0, 2);
  if (column == 1 || row == 1) return std::nullopt;
  if (row == 0) return column == 0 ? scTopLeft : scTopRight;
  return column == 0 ? scBottomLeft : scBottomRight;
}

}  // namespace platform::win32
