#include "framework/scrform.h"

#include <algorithm>

#include "base/exceptions.h"
#include "gfx/bitmap.h"
#include "platform/application.h"

namespace framework {

TScrForm::TScrForm(base::TComponent* owner) : TScrFormBase(owner) {}

TScrForm::~TScrForm() = default;

void TScrForm::SetWindow(std::unique_ptr<platform::Window> window) { window_ = std::move(window); }

platform::Window& TScrForm::Window() {
  if (!window_) throw base::EInvalidOperation("form has no window");
  return *window_;
}

void TScrForm::Show() {
  if (shown_) return;
  if (!window_) window_ = platform::App().CreateSaverWindow();
  clientWidth_ = window_->Width();
  clientHeight_ = window_->Height();
  window_->OnResize = [this](int width, int height) { Resize(width, height); };
  shown_ = true;
  PaintColor();
  window_->Show();
  try {
    FormShow(this);
  } catch (const std::exception& e) {
    if (!platform::EndRequested()) platform::App().ShowStartFailure(e);
  }
}

void TScrForm::Resize(int width, int height) {
  if (Destroyed()) return;
  clientWidth_ = width;
  clientHeight_ = height;
  PaintColor();
  platform::RunHandler([this] { FormResize(this); });
}

void TScrFormBase::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  platform::RunHandler([this] { FormDestroy(this); });
}

void TScrForm::SetColor(gfx::TColor color) {
  color_ = color;
  if (shown_) PaintColor();
}

void TScrForm::PaintColor() {
  gfx::TBitmap fill(clientWidth_, clientHeight_);
  std::fill_n(fill.Bits(), std::size_t(clientWidth_) * std::size_t(clientHeight_),
              gfx::PixelFromColor(color_));
  window_->Present(fill);
}

void TScrFormBase::FormShow(base::TObject*) {}
void TScrFormBase::FormDestroy(base::TObject*) {}
void TScrForm::FormResize(base::TObject*) {}

}  // namespace framework
