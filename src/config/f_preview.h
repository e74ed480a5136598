#pragma once
// The preview form, shown inside the control panel's preview window: a fixed monitor icon,
// centred on the desktop colour. It reads nothing from the package.
#include <optional>
#include <span>
#include <string_view>

#include "framework/scrform.h"
#include "framework/scrsettings.h"
#include "gfx/bitmap.h"

namespace config {

// The key of icon pixels that let the background show.
inline constexpr char kTransparent = '.';

struct TIconColor {
  char Key;
  gfx::TColor Color;
};

// One picture of an icon, kept as rows of characters, one a pixel, each the key of a palette
// entry or kTransparent.
class TIconImage {
public:
  constexpr TIconImage(std::span<const std::string_view> rows, std::span<const TIconColor> palette)
      : rows_(rows), palette_(palette) {}

  constexpr int Width() const { return rows_.empty() ? 0 : int(rows_.front().size()); }
  constexpr int Height() const { return int(rows_.size()); }

  // Every row as wide as the first and every key in the palette.
  constexpr bool WellFormed() const {
    for (std::string_view row : rows_) {
      if (int(row.size()) != Width()) return false;
      for (char key : row)
        if (key != kTransparent && !Find(key)) return false;
    }
    return true;
  }

  // The colour of pixel (x, y); none where it is transparent or outside the picture.
  std::optional<gfx::TColor> ColorAt(int x, int y) const;

  // Draws the opaque pixels with the picture's top-left at (x, y), clipped to target.
  void Draw(gfx::TBitmap& target, int x, int y) const;

private:
  constexpr const TIconColor* Find(char key) const {
    for (const TIconColor& entry : palette_)
      if (entry.Key == key) return &entry;
    return nullptr;
  }

  std::span<const std::string_view> rows_;
  std::span<const TIconColor> palette_;
};

// An icon as the form stores it: a 32 x 32 and a 16 x 16 picture.
struct TIcon {
  TIconImage Large;
  TIconImage Small;
};

// The preview's icon: a monitor with a light grey frame, a darker grey inner border, a black
// screen and a small stand with a green power light on its right.
const TIcon& MonitorIcon();

// A picture control filling its form, showing an icon's large picture at its natural size in
// the middle, never stretched.
class TCenteredIcon : public base::TComponent {
public:
  TCenteredIcon(base::TComponent* owner, const TIcon& picture)
      : base::TComponent(owner), Picture(picture) {}

  const TIcon& Picture;

  // Draws the picture centred in area; an area smaller than the picture shows its middle.
  void PaintOn(gfx::TBitmap& area) const;
};

class TPreviewForm : public framework::TScrForm {
public:
  explicit TPreviewForm(base::TComponent* owner);

  TCenteredIcon* Image1;
  framework::TScrSettings* ScrSettings;

protected:
  void FormShow(base::TObject* sender) override;
  void FormResize(base::TObject* sender) override;
  // The preview is small: a lost area is painted with all the rest.
  void RepaintArea(const gfx::TRect& area) override;

private:
  // Fills the whole window with the form's colour and the icon in its middle.
  void PaintPreview();
};

}  // namespace config
