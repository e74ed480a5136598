#include "backends/media/synth_threads.h"

#include <omp.h>

namespace platform::media {

void KeepSynthesizerOnThisThread() {
  // The team size belongs to each thread, so every thread that renders sets its own.
  thread_local bool kept = false;
  if (kept) return;
  omp_set_num_threads(1);
  kept = true;
}

}  // namespace platform::media
