#pragma once
// The framework's dialog base: a form that the configuration mode shows modally.
#include "framework/scrform.h"

namespace framework {

enum class TModalResult { mrNone, mrOk, mrCancel };

class TScrDialog : public TScrForm {
public:
  explicit TScrDialog(base::TComponent* owner) : TScrForm(owner) {}

  // Runs FormShow, then the dialog until it closes, and returns how it was closed. A dialog
  // without a window of its own closes at once with mrCancel.
  virtual TModalResult ShowModal();
};

}  // namespace framework
