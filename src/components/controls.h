#pragma once
// Dialog controls as plain objects. Each control holds what it shows (caption, position,
// ticks, visible, enabled), so dialog logic runs and can be checked without any window. A
// backend's widgets mirror the controls: a view is told after every change, and the user's edits
// come back through the same setters and Click calls, which raise the events a user's edit
// raises. Like the component library's controls, setting a position or a check mark from code
// raises the change event too; dialogs guard against that themselves.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/component.h"
#include "gfx/bitmap.h"

namespace components {

enum class TModalResult { mrNone, mrOk, mrCancel };

// The keys a dialog answers itself, wherever the focus is.
enum class TDialogKey { Return, Escape };

enum class TControlKind {
  Form, PageControl, TabSheet, Panel, GroupBox, Label, CheckBox, TrackBar, Button, ComboBox,
  Edit, UpDown, Image, Monitor,
};

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TBevel { bvNone, bvLowered, bvRaised };
enum class TTrackBarOrientation { trHorizontal, trVertical };

// Left and top within the parent's client area; a width or height of 0 sizes the control to its
// content (labels). Pixels at 100 % scale.
struct TControlBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class TControl;

// A backend's mirror of a control, told after each change of what the control shows.
class ControlView {
public:
  virtual ~ControlView() = default;
  virtual void ControlChanged(TControl& control) = 0;
};

class TControl : public base::TComponent {
public:
  // The owner destroys the control; the parent shows it inside its own client area.
  TControl(base::TComponent* owner, TControl* parent, std::string name, TControlKind kind,
           TControlBounds bounds = {});
  ~TControl() override;

  const std::string& Name() const { return name_; }
  TControlKind Kind() const { return kind_; }
  TControl* Parent() const { return parent_; }
  const std::vector<TControl*>& Children() const { return children_; }
  TControlBounds Bounds() const { return bounds_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Font style and text placement; the typeface is the desktop's.
  bool Bold = false;
  bool Underline = false;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool WordWrap = false;

  // This control or the first one inside it with the name; null when there is none.
  TControl* FindControl(std::string_view name);
  template <class T>
  T* Find(std::string_view name) { return dynamic_cast<T*>(FindControl(name)); }

  // The form the control is on (the topmost parent).
  TControl& Root();

  void SetView(ControlView* view) { view_ = view; }

protected:
  // Tells the view that what the control shows has changed.
  void Changed();

private:
  std::string name_;
  TControlKind kind_;
  TControl* parent_;
  std::vector<TControl*> children_;
  TControlBounds bounds_;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  ControlView* view_ = nullptr;
};

class TButton;

class TForm : public TControl {
public:
  TForm(base::TComponent* owner, std::string name, int clientWidth, int clientHeight)
      : TControl(owner, nullptr, std::move(name), TControlKind::Form, {0, 0, clientWidth, clientHeight}) {}

  // Set by a button with a modal result (or by Close); anything but mrNone ends the dialog's
  // modal run.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result);

  // The button the key presses: the first visible and enabled default button for Return, cancel
  // button for Escape; null when there is none.
  TButton* ButtonFor(TDialogKey key);
  // What the key does: presses its button; Escape without a cancel button closes the dialog.
  // False when the key does nothing here.
  bool KeyPressed(TDialogKey key);
  // What closing the window does: the dialog ends with mrCancel, no button pressed.
  void Close();

private:
  TModalResult modalResult_ = TModalResult::mrNone;
};

class TLabel : public TControl {
public:
  TLabel(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::Label, bounds) {}

  // The control that the caption's "&" key gives the focus to.
  TControl* FocusControl = nullptr;
};

class TPanel : public TControl {
public:
  TPanel(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds,
         TControlKind kind = TControlKind::Panel)
      : TControl(owner, parent, std::move(name), kind, bounds) {}

  TBevel BevelInner = TBevel::bvNone;
  TBevel BevelOuter = TBevel::bvRaised;
};

class TGroupBox : public TControl {
public:
  TGroupBox(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::GroupBox, bounds) {}
};

// A page of a page control; its caption is the tab's text.
class TTabSheet : public TControl {
public:
  TTabSheet(base::TComponent* owner, TControl* parent, std::string name)
      : TControl(owner, parent, std::move(name), TControlKind::TabSheet) {}
};

class TPageControl : public TControl {
public:
  TPageControl(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::PageControl, bounds) {}

  // The page shown; null before any page exists.
  TTabSheet* ActivePage() const { return activePage_; }
  // A page of this control; anything else is ignored.
  void SetActivePage(TTabSheet* page);

private:
  TTabSheet* activePage_ = nullptr;
};

class TCheckBox : public TControl {
public:
  TCheckBox(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::CheckBox, bounds) {}

  // The box on the right of its text.
  bool BoxRight = false;

  bool Checked() const { return checked_; }
  // A change raises OnClick.
  void SetChecked(bool checked);
  // What a user's click does: toggles the mark.
  void Click() { SetChecked(!checked_); }
  base::TNotifyEvent OnClick;

private:
  bool checked_ = false;
};

class TTrackBar : public TControl {
public:
  TTrackBar(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::TrackBar, bounds) {}

  TTrackBarOrientation Orientation = TTrackBarOrientation::trHorizontal;
  // A tick mark every Frequency positions.
  int Frequency = 1;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // A new range keeps the position inside it (a maximum below the minimum is taken as the
  // minimum).
  void SetRange(int min, int max);
  void SetMax(int max) { SetRange(min_, max); }
  // Clamped into the range; a change raises OnChange.
  void SetPosition(int position);
  base::TNotifyEvent OnChange;

private:
  int min_ = 0, max_ = 10, position_ = 0;
};

class TButton : public TControl {
public:
  TButton(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::Button, bounds) {}

  // Pressed by the Enter key, and by the Escape key.
  bool Default = false;
  bool Cancel = false;
  // Given to the form after OnClick has run.
  TModalResult ModalResult = TModalResult::mrNone;

  // What a user's press does: OnClick, then the form's modal result.
  void Click();
  base::TNotifyEvent OnClick;
};

class TComboBox : public TControl {
public:
  TComboBox(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::ComboBox, bounds) {}

  std::vector<std::string> Items;
  int ItemIndex() const { return itemIndex_; }
  // -1 or an index of Items (others are ignored); the caption becomes the item's text. A change
  // raises OnChange.
  void SetItemIndex(int index);
  base::TNotifyEvent OnChange;

private:
  int itemIndex_ = -1;
};

// A one-line text field; its text is the caption.
class TEdit : public TControl {
public:
  TEdit(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::Edit, bounds) {}
};

// Up and down arrows beside an edit whose text they step.
class TUpDown : public TControl {
public:
  TUpDown(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::UpDown, bounds) {}

  TEdit* Associate = nullptr;
  int Min = 0, Max = 100;
  bool Wrap = false;
  int Position() const { return position_; }
  // Clamped into Min..Max; the associated edit shows it. A change raises OnChange.
  void SetPosition(int position);
  // What a press of an arrow does (delta +1 up, -1 down): steps the position; with Wrap, a step
  // past one end goes to the other.
  void Step(int delta);
  base::TNotifyEvent OnChange;

private:
  int position_ = 0;
};

// A picture shown in the control's bounds, stretched or at its natural size in the top-left.
class TPictureControl : public TControl {
public:
  TPictureControl(base::TComponent* owner, TControl* parent = nullptr, std::string name = {},
                  TControlBounds bounds = {})
      : TControl(owner, parent, std::move(name), TControlKind::Image, bounds) {}

  virtual const gfx::TBitmap& ShownPicture() const = 0;
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

protected:
  // Call after the picture has changed.
  void PictureChanged() { Changed(); }

private:
  bool stretch_ = false;
};

// What moving the mouse pointer into a corner of the screen does.
enum class TCornerAction { caNone, caNow, caNever };
enum TScreenCorner { scTopLeft, scTopRight, scBottomRight, scBottomLeft };

// A picture of a monitor whose four screen corners show their corner actions; a click on a
// corner steps its action (none, now, never, none ...).
class TMonitorControl : public TControl {
public:
  TMonitorControl(base::TComponent* owner, TControl* parent, std::string name, TControlBounds bounds)
      : TControl(owner, parent, std::move(name), TControlKind::Monitor, bounds) {}

  TCornerAction Corner(TScreenCorner corner) const { return corners_[corner]; }
  // A change raises OnChange.
  void SetCorner(TScreenCorner corner, TCornerAction action);
  // What a user's click on a corner does; nothing while the control is disabled.
  void ClickCorner(TScreenCorner corner);
  // A click at a point of the control's window of the given size: on a corner's area, that
  // corner's click (see MonitorCornerAt); elsewhere nothing.
  void ClickAt(int width, int height, int x, int y);
  base::TNotifyEvent OnChange;

private:
  std::array<TCornerAction, 4> corners_{};
};

}  // namespace components
