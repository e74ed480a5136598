#pragma once
// A picture control: a component that holds a picture and, when visible on a form, shows it
// (stretched to its bounds or at its natural size).
#include "base/component.h"
#include "gfx/bitmap.h"

namespace support {

class TPicture {
public:
  gfx::TBitmap Bitmap;
};

class TImage : public base::TComponent {
public:
  explicit TImage(base::TComponent* owner) : base::TComponent(owner) {}

  TPicture Picture;
  bool Visible = true;
  bool Stretch = false;
};

}  // namespace support
