/*
 * Keeps the state behind dialog controls and passes changes on. A setter stores the new value,
 * calls Changed so that an attached view can follow, and raises the control's event, if it has
 * one, last, so a handler already sees the new state. Controls form a tree of unowned pointers
 * that the constructor and destructor keep consistent in both directions. Keys travel down that
 * tree from the form to a button, and the button's modal result travels back up through Root to
 * the form.
 */
#include "components/controls.h"

#include <algorithm>

#include "components/monitor_picture.h"

namespace components {

TControl::TControl(base::TComponent* owner, TControl* parent, std::string name, TControlKind kind,
                   TControlBounds bounds)
    : base::TComponent(owner), name_(std::move(name)), kind_(kind), parent_(parent), bounds_(bounds) {
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
  // Parent and child may be destroyed in either order: the children forget this parent here, and
  // the parent's list drops this control, so neither side keeps a dangling pointer.
  for (TControl* child : children_) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

void TControl::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

TControl* TControl::FindControl(std::string_view name) {
  if (name_ == name) return this;
  for (TControl* child : children_)
    if (TControl* found = child->FindControl(name)) return found;
  return nullptr;
}

TControl& TControl::Root() {
  TControl* root = this;
  while (root->parent_) root = root->parent_;
  return *root;
}

void TControl::Changed() {
  if (view_) view_->ControlChanged(*this);
}

void TForm::SetModalResult(TModalResult result) {
  if (modalResult_ == result) return;
  modalResult_ = result;
  Changed();
}

namespace {

// Searches depth first in the order the children were constructed, so the earliest matching button
// wins when several are marked Default or Cancel.
TButton* KeyButton(TControl& control, TDialogKey key) {
  if (auto* button = dynamic_cast<TButton*>(&control);
      button && button->Visible() && button->Enabled() &&
      (key == TDialogKey::Return ? button->Default : button->Cancel))
    return button;
  for (TControl* child : control.Children())
    if (TButton* button = KeyButton(*child, key)) return button;
  return nullptr;
}

}  // namespace

TButton* TForm::ButtonFor(TDialogKey key) { return KeyButton(*this, key); }

bool TForm::KeyPressed(TDialogKey key) {
  if (TButton* button = ButtonFor(key)) {
    button->Click();
    return true;
  }
  if (key != TDialogKey::Escape) return false;
  Close();
  return true;
}

void TForm::Close() {
  // A result that is already set is kept, so closing after mrOk still reports mrOk.
  if (modalResult_ == TModalResult::mrNone) SetModalResult(TModalResult::mrCancel);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // Null is never among the children, so it is ignored too.
  if (page == activePage_ || std::ranges::find(Children(), page) == Children().end()) return;
  activePage_ = page;
  Changed();
}

void TCheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
  if (OnClick) OnClick(this);
}

void TTrackBar::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  Changed();
  // Comes after the new limits are stored because it clamps against them: position 8 in 0..10
  // becomes 5 when the range shrinks to 0..5, and OnChange is raised.
  SetPosition(position_);
}

void TTrackBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position_ == position) return;
  position_ = position;
  Changed();
  if (OnChange) OnChange(this);
}

void TButton::Click() {
  if (OnClick) OnClick(this);
  // Read only after OnClick has returned, so a handler can keep the dialog open by setting
  // ModalResult to mrNone.
  if (ModalResult == TModalResult::mrNone) return;
  if (auto* form = dynamic_cast<TForm*>(&Root())) form->SetModalResult(ModalResult);
}

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(Items.size()) || index == itemIndex_) return;
  itemIndex_ = index;
  SetCaption(index < 0 ? std::string() : Items[std::size_t(index)]);
  Changed();
  if (OnChange) OnChange(this);
}

void TUpDown::SetPosition(int position) {
  const int old = position_;
  position_ = std::clamp(position, Min, std::max(Min, Max));
  // Written even when the position stays the same, so other text in the edit is replaced by the
  // number.
  if (Associate) Associate->SetCaption(std::to_string(position_));
  Changed();
  if (position_ != old && OnChange) OnChange(this);
}

void TUpDown::Step(int delta) {
  int position = position_ + delta;
  // With 0..100, a step up from 100 gives 101 and wraps to 0; without Wrap, SetPosition clamps it
  // back to 100.
  if (Wrap && position > Max) position = Min;
  if (Wrap && position < Min) position = Max;
  SetPosition(position);
}

void TPictureControl::SetStretch(bool stretch) {
  if (stretch_ == stretch) return;
  stretch_ = stretch;
  Changed();
}

void TMonitorControl::SetCorner(TScreenCorner corner, TCornerAction action) {
  if (corners_[corner] == action) return;
  corners_[corner] = action;
  Changed();
  if (OnChange) OnChange(this);
}

void TMonitorControl::ClickCorner(TScreenCorner corner) {
  if (!Enabled()) return;
  // Indexed by the current action, so the entries must follow the order of TCornerAction: caNone
  // leads to caNow, caNow to caNever, caNever to caNone.
  constexpr std::array<TCornerAction, 3> kNext = {TCornerAction::caNow, TCornerAction::caNever,
                                                  TCornerAction::caNone};
  SetCorner(corner, kNext[std::size_t(corners_[corner])]);
}

void TMonitorControl::ClickAt(int width, int height, int x, int y) {
  if (std::optional<TScreenCorner> corner = MonitorCornerAt(width, height, {x, y})) ClickCorner(*corner);
}

}  // namespace components
