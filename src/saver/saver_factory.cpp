#include "saver/saver_factory.h"

#include "saver/f_saver.h"

std::unique_ptr<framework::TScrForm> CreateSaverForm(base::TComponent* owner) {
  return std::make_unique<saver::TSaverForm>(owner);
}
