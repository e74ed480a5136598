/*
 * Allocates the concrete saver form and returns it as its base class.
 */
#include "saver/saver_factory.h"

#include "saver/f_saver.h"

framework::TScrForm& CreateSaverForm(base::TComponent& owner) { return *new saver::TSaverForm(&owner); }
