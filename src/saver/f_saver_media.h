#pragma once
// What the window keeps for its music and its video: the players, the playlist position, the
// video settings and the video window's motion path.
#include <cstdint>

#include "components/mediaplayer.h"
#include "overlays/motionpath.h"
#include "saver/f_saver.h"

namespace saver {

struct TSaverMedia {
  // The player of the track that plays now, owned by the window; none during a pause.
  components::TMediaPlayer* AudioPlayer = nullptr;
  int CurrentTrack = 0;

  // Owned by the window once the video is set up.
  components::TMediaPlayer* VideoPlayer = nullptr;
  std::int32_t VidEffect = 0;
  std::int32_t VidOption1 = 0, VidOption2 = 0, VidOption3 = 0, VidOption4 = 0;
  std::int32_t VidOption5 = 0, VidOption6 = 0, VidOption7 = 0, VidOption8 = 0;
  bool VidOption10 = false, VidOption11 = false, VidOption12 = false, VidOption13 = false;
  std::int32_t VidHSize = 0, VidVSize = 0;
  std::int32_t VidPosX = 0, VidPosY = 0;
  // One saver window a process: the path lives as long as the window that moves along it.
  overlays::TMotionPath VideoPath;
};

}  // namespace saver
