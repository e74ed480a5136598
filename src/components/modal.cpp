/*
 * Keeps one unowned runner pointer for the whole program, through which each modal run goes.
 */
#include "components/modal.h"

namespace components {
namespace {
ModalRunner* current = nullptr;
}  // namespace

void SetModalRunner(ModalRunner* runner) { current = runner; }

TModalResult RunModal(TForm& form) { return current ? current->RunModal(form) : TModalResult::mrCancel; }

}  // namespace components
