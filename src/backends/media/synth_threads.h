#pragma once

namespace platform::media {

// The synthesizer library runs parts of its work (loading a SoundFont, rendering) as parallel
// sections of the compiler's threading runtime, which keeps a pool of a worker a core for the
// thread that opened them, spinning after every section. This keeps the sections of the
// calling thread on that thread: no pool, the same samples. Cheap enough before every chunk.
void KeepSynthesizerOnThisThread();

}  // namespace platform::media
