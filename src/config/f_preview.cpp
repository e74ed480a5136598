#include "config/f_preview.h"

namespace config {
namespace {
constexpr gfx::TColor kDesktopColor = 0x808000;  // teal, as TColor 0x00BBGGRR
}

TPreviewForm::TPreviewForm(base::TComponent* owner)
    : framework::TScrForm(owner), ScrSettings(new framework::TScrSettings(this)) {
  Purpose = framework::TScrMode::smSPreview;
  SetColor(kDesktopColor);
}

}  // namespace config
