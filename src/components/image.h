#pragma once
// A picture control: a control that holds a picture and, when visible on a form, shows it
// (stretched to its bounds or at its natural size).
#include "components/controls.h"
#include "gfx/bitmap.h"

namespace support {

class TPicture {
public:
  gfx::TBitmap Bitmap;
};

class TImage : public platform::TPictureControl {
public:
  explicit TImage(base::TComponent* owner, platform::TControl* parent = nullptr,
                  std::string name = {}, platform::TControlBounds bounds = {})
      : platform::TPictureControl(owner, parent, std::move(name), bounds) {}

  TPicture Picture;
  const gfx::TBitmap& ShownPicture() const override { return Picture.Bitmap; }
};

}  // namespace support
