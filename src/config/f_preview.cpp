/*
 * Paints the preview window as a monitor icon in the middle of a plain background. The icon is
 * drawn as rows of letters, turned into constants and checked when the program is built. Showing,
 * resizing and repainting all end in PaintPreview, which composes the whole client area in a fresh
 * bitmap and presents it, so no picture is kept between paints.
 */
#include "config/f_preview.h"

#include <algorithm>
#include <array>

#include "gfx/canvas.h"

namespace config {
namespace {

// The desktop's background colour (TColor 0x00BBGGRR). There is no desktop colour setting here
// to follow, so the preview keeps teal, the classic desktop background.
constexpr gfx::TColor clBackground = 0x808000;

// Colours of the standard 16-colour palette.
constexpr std::array<TIconColor, 4> kMonitorPalette = {{
    {'K', 0x000000},  // black
    {'D', 0x808080},  // dark grey
    {'L', 0xC0C0C0},  // light grey
    {'G', 0x00FF00},  // green
}};

// Each string is a row and each letter a pixel, looked up in kMonitorPalette. The dot has no
// palette entry, so the background shows through beside the stand.
constexpr std::array<std::string_view, 32> kMonitor32 = {
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
    "LLDDDDDDDDDDDDDDDDDDDDDDDDDDDDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDKKKKKKKKKKKKKKKKKKKKKKKKKKDLL",
    "LLDDDDDDDDDDDDDDDDDDDDDDDDDDDDLL",
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
    "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD",
    "............DDDDDDDD............",
    "............DDDDDDDD............",
    "......LLLLLLLLLLLLLLLLLLLL......",
    "......LLLLLLLLLLLLLLLLLGGL......",
    "......LLLLLLLLLLLLLLLLLGGL......",
    "......LLLLLLLLLLLLLLLLLLLL......",
    "......DDDDDDDDDDDDDDDDDDDD......",
};

// A separate drawing with thinner borders, not a scaled copy of the large one.
constexpr std::array<std::string_view, 16> kMonitor16 = {
    "LLLLLLLLLLLLLLLL",
    "LDDDDDDDDDDDDDDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDKKKKKKKKKKKKDL",
    "LDDDDDDDDDDDDDDL",
    "LLLLLLLLLLLLLLLL",
    "DDDDDDDDDDDDDDDD",
    "......DDDD......",
    "...LLLLLLLLGL...",
    "...DDDDDDDDDD...",
};

constexpr TIcon kMonitorIcon = {TIconImage(kMonitor32, kMonitorPalette),
                                TIconImage(kMonitor16, kMonitorPalette)};
// A drawing edited to the wrong size stops the build instead of showing up on screen.
static_assert(kMonitorIcon.Large.WellFormed() && kMonitorIcon.Large.Width() == 32 &&
              kMonitorIcon.Large.Height() == 32);
static_assert(kMonitorIcon.Small.WellFormed() && kMonitorIcon.Small.Width() == 16 &&
              kMonitorIcon.Small.Height() == 16);

}  // namespace

// Gives no colour both outside the image and for a letter without a palette entry. The bounds are
// tested first because the row and column are then used as unsigned indexes.
std::optional<gfx::TColor> TIconImage::ColorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return std::nullopt;
  const TIconColor* entry = Find(rows_[std::size_t(y)][std::size_t(x)]);
  if (!entry) return std::nullopt;
  return entry->Color;
}

void TIconImage::Draw(gfx::TBitmap& target, int x, int y) const {
  const int top = std::max(0, -y), bottom = std::min(Height(), target.Height() - y);
  const int left = std::max(0, -x), right = std::min(Width(), target.Width() - x);
  for (int row = top; row < bottom; ++row) {
    gfx::Pixel* line = target.Scanline(y + row);
    for (int column = left; column < right; ++column)
      if (std::optional<gfx::TColor> color = ColorAt(column, row))
        line[x + column] = gfx::PixelFromColor(*color);
  }
}

const TIcon& MonitorIcon() { return kMonitorIcon; }

// An area 152 wide puts the icon at x = 60; one smaller than the icon gives a negative offset,
// which Draw clips.
void TCenteredIcon::PaintOn(gfx::TBitmap& area) const {
  const TIconImage& image = Picture.Large;
  image.Draw(area, (area.Width() - image.Width()) / 2, (area.Height() - image.Height()) / 2);
}

TPreviewForm::TPreviewForm(base::TComponent* owner)
    : framework::TScrForm(owner),
      Image1(new TCenteredIcon(this, MonitorIcon())),
      ScrSettings(new framework::TScrSettings(this)) {
  Purpose = framework::TScrMode::smSPreview;
  // PaintPreview reads this back through Color() for the background fill.
  SetColor(clBackground);
  ScrSettings->MouseThresholdIndex = static_cast<int>(framework::TMouseSensitivity::Normal);
  ScrSettings->PasswordDelay = 100;
  ScrSettings->DisableActiveConfig = true;
}

void TPreviewForm::FormShow(base::TObject*) { PaintPreview(); }

// The window lost its picture when it took the host's new size; the icon goes in its new middle.
void TPreviewForm::FormResize(base::TObject*) { PaintPreview(); }

// Ignores the damaged rectangle and presents the whole picture again.
void TPreviewForm::RepaintArea(const gfx::TRect&) { PaintPreview(); }

// The fill must come before the icon, whose transparent pixels leave the bitmap as it is. The
// window gets only the finished bitmap.
void TPreviewForm::PaintPreview() {
  gfx::TBitmap area(ClientWidth(), ClientHeight());
  gfx::TCanvas canvas(area);
  canvas.Brush.Color = Color();
  canvas.FillRect({0, 0, area.Width(), area.Height()});
  Image1->PaintOn(area);
  Window().Present(area);
}

}  // namespace config
