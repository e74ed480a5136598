#pragma once
// A picture control: a control that holds a picture and, when visible on a form, shows it
// (stretched to its bounds or at its natural size).
#include "components/controls.h"
#include "gfx/bitmap.h"

namespace components {

class TPicture {
public:
  gfx::TBitmap Bitmap;
};

class TImage : public components::TPictureControl {
public:
  explicit TImage(base::TComponent* owner, components::TControl* parent = nullptr,
                  std::string name = {}, components::TControlBounds bounds = {})
      : components::TPictureControl(owner, parent, std::move(name), bounds) {}

  TPicture Picture;
  const gfx::TBitmap& ShownPicture() const override { return Picture.Bitmap; }
};

}  // namespace components
