#pragma once
// The form bases of the screen-saver framework. Every form has a Purpose, which the dispatcher
// chooses it by, and FormShow and FormDestroy handlers; a TScrForm shows in a platform window,
// a dialog (scrdialog.h) shows its controls modally.
#include <memory>

#include "base/component.h"
#include "framework/scrmode.h"
#include "gfx/color.h"
#include "gfx/rect.h"
#include "platform/window.h"

namespace framework {

class TScrFormBase : public base::TComponent {
public:
  explicit TScrFormBase(base::TComponent* owner) : base::TComponent(owner) {}

  TScrMode Purpose = TScrMode::smNone;

  // Runs FormDestroy once. The owner does it before destroying the form (a base destructor can
  // no longer reach the derived form's handler); a form without an owner is destroyed by
  // whoever holds it, who calls this first.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

protected:
  // OnShow and OnDestroy. Exceptions that leave them go to the standard handler.
  virtual void FormShow(base::TObject* sender);
  virtual void FormDestroy(base::TObject* sender);

  void Destroying() override { Destroy(); }

private:
  bool destroyed_ = false;
};

class TScrForm : public TScrFormBase {
public:
  explicit TScrForm(base::TComponent* owner);
  ~TScrForm() override;

  // The window the form shows in. Without one, Show takes the full-screen saver window.
  void SetWindow(std::unique_ptr<platform::Window> window);
  bool HasWindow() const { return window_ != nullptr; }
  platform::Window& Window();

  // Takes the window's size, shows it in the form's colour, then runs FormShow. From then on
  // the form follows the window's size: it takes the new size, fills the window with its colour
  // and runs FormResize.
  void Show();
  bool Showing() const { return shown_; }

  // The window's size in device pixels, as it was when the form was shown or last resized.
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }

  // The colour the window shows where nothing has been drawn. Setting it while shown fills the
  // window with it.
  gfx::TColor Color() const { return color_; }
  void SetColor(gfx::TColor color);

protected:
  // OnResize. An exception that leaves it goes to the standard handler.
  virtual void FormResize(base::TObject* sender);
  // Presents again an area the window lost; this one fills it with the form's colour, a form
  // that shows more repaints that. An exception that leaves it goes to the standard handler.
  virtual void RepaintArea(const gfx::TRect& area);

private:
  void Resize(int width, int height);
  void PaintColor(const gfx::TRect& area);
  gfx::TRect WholeClient() const { return {0, 0, clientWidth_, clientHeight_}; }

  std::unique_ptr<platform::Window> window_;
  gfx::TColor color_ = gfx::clBlack;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool shown_ = false;
};

}  // namespace framework
