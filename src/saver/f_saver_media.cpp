// Music and video of the saver window. The start-up hand-over calls RunAudio when "AudioEnabled"
// is set and InitializeVideo when "VideoScr" is set; the window's destruction calls the two
// Destroy methods. These do nothing yet: the saver runs silent and without its video window.
#include "saver/f_saver.h"
#include "saver/f_saver_media.h"

namespace saver {

void TSaverForm::RunAudio(base::TObject*) {}

void TSaverForm::StopAudio() {}

void TSaverForm::InitializeVideo() {}

void TSaverForm::LoopVideo() {}

void TSaverForm::VideoTimerTimer(base::TObject*) {}

void TSaverForm::DestroyAudioPlayer() {}

void TSaverForm::DestroyVideoPlayer() {}

}  // namespace saver
