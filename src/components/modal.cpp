#include "components/modal.h"

namespace platform {
namespace {
ModalRunner* current = nullptr;
}  // namespace

void SetModalRunner(ModalRunner* runner) { current = runner; }

TModalResult RunModal(TForm& form) { return current ? current->RunModal(form) : TModalResult::mrCancel; }

}  // namespace platform
