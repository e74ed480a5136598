#pragma once
// The form base of the screen-saver framework: a component with a Purpose, shown in a platform
// window. Derived forms put their work in the FormShow and FormDestroy handlers.
#include <memory>

#include "base/component.h"
#include "framework/scrmode.h"
#include "gfx/color.h"
#include "platform/window.h"

namespace framework {

class TScrForm : public base::TComponent {
public:
  explicit TScrForm(base::TComponent* owner);
  ~TScrForm() override;

  TScrMode Purpose = TScrMode::smNone;

  // The window the form shows in. Without one, Show takes the full-screen saver window.
  void SetWindow(std::unique_ptr<platform::Window> window);
  bool HasWindow() const { return window_ != nullptr; }
  platform::Window& Window();

  // Takes the window's size, shows it in the form's colour, then runs FormShow. From then on
  // the form follows the window's size: it takes the new size, fills the window with its colour
  // and runs FormResize.
  void Show();
  bool Showing() const { return shown_; }

  // Runs FormDestroy once. Whoever destroys the form calls this first: a base destructor can
  // no longer reach the derived form's handler.
  void Destroy();

  // The window's size in device pixels, as it was when the form was shown or last resized.
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }

  // The colour the window shows where nothing has been drawn. Setting it while shown fills the
  // window with it.
  gfx::TColor Color() const { return color_; }
  void SetColor(gfx::TColor color);

protected:
  // OnShow, OnResize and OnDestroy. Exceptions that leave them go to the standard handler.
  virtual void FormShow(base::TObject* sender);
  virtual void FormResize(base::TObject* sender);
  virtual void FormDestroy(base::TObject* sender);

private:
  void Resize(int width, int height);
  void PaintColor();

  std::unique_ptr<platform::Window> window_;
  gfx::TColor color_ = gfx::clBlack;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace framework
