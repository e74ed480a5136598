/*
 * Ties a form to its platform window and turns window events into form handlers. Show obtains the
 * window, hooks its resize and expose events, paints the colour and then runs FormShow. Later
 * events reach FormResize and RepaintArea until Destroy sets the flag that both paths check.
 */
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
  window_->OnExpose = [this](const gfx::TRect& area) {
    if (!Destroyed()) platform::RunHandler([&] { RepaintArea(area); });
  };
  // Set before FormShow runs, so a nested Show returns at once and SetColor called in the handler
  // paints.
  shown_ = true;
  PaintColor(WholeClient());
  window_->Show();
  try {
    FormShow(this);
  } catch (const std::exception& e) {
    // A failure is reported only while the application is not already ending; the exception goes
    // no further either way.
    if (!platform::EndRequested()) platform::App().ShowStartFailure(e);
  }
}

void TScrForm::Resize(int width, int height) {
  if (Destroyed()) return;
  clientWidth_ = width;
  clientHeight_ = height;
  PaintColor(WholeClient());
  platform::RunHandler([this] { FormResize(this); });
}

void TScrFormBase::Destroy() {
  if (destroyed_) return;
  // Set before the handler runs, so a Destroy call from inside FormDestroy returns and the handler
  // runs once.
  destroyed_ = true;
  platform::RunHandler([this] { FormDestroy(this); });
}

void TScrForm::SetColor(gfx::TColor color) {
  color_ = color;
  // Before Show there may be no window to paint; the colour is just kept, and Show fills the
  // window with it.
  if (shown_) PaintColor(WholeClient());
}

// A fill of the window's size, of which the area is presented.
void TScrForm::PaintColor(const gfx::TRect& area) {
  gfx::TBitmap fill(clientWidth_, clientHeight_);
  std::fill_n(fill.Bits(), std::size_t(clientWidth_) * std::size_t(clientHeight_),
              gfx::PixelFromColor(color_));
  window_->Present(fill, {&area, 1});
}

void TScrForm::RepaintArea(const gfx::TRect& area) { PaintColor(area); }

void TScrFormBase::FormShow(base::TObject*) {}
void TScrFormBase::FormDestroy(base::TObject*) {}
void TScrForm::FormResize(base::TObject*) {}

}  // namespace framework
