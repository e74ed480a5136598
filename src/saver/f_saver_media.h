#pragma once
// What the window keeps for its music and its video: the players and the playlist position.
#include "saver/f_saver.h"

namespace saver {

struct TSaverMedia {};

}  // namespace saver
