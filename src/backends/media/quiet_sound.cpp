/*
 * Replaces ALSA's error handler with one that discards the messages it is given.
 */
#include <alsa/asoundlib.h>

#include "backends/media/media_devices.h"

namespace platform::media {
namespace {

void Drop(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibrary() { snd_lib_error_set_handler(Drop); }

}  // namespace platform::media
