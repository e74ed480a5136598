// Stands in for the saver window until it is built: colour bars, so that --render has a form
// to show. Goes when the saver layer provides CreateSaverForm.
#include <algorithm>

#include "gfx/bitmap.h"
#include "saver/saver_factory.h"

namespace {

class TStandInForm : public framework::TScrForm {
public:
  using framework::TScrForm::TScrForm;

protected:
  void FormShow(base::TObject*) override {
    static constexpr gfx::Pixel bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    gfx::TBitmap frame(ScreenWidth(), ScreenHeight());
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) frame.SetPixel(x, y, bars[x * 8 / frame.Width()]);
    Window().Present(frame);
  }
};

}  // namespace

std::unique_ptr<framework::TScrForm> CreateSaverForm(base::TComponent* owner) {
  return std::make_unique<TStandInForm>(owner);
}
