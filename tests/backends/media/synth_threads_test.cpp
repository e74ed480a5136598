// The synthesizer renders on the thread that asks for samples, without a pool of idle workers,
// and what it renders is what it renders with the pool.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "backends/media/real_devices.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "backends/media/media_devices.h"
#include "backends/media/synth_threads.h"

namespace {

struct Rendering {
  std::vector<float> samples;
  int threadsAdded = 0;  // by the synthesizer while it loaded its SoundFont and rendered
};

// Renders the file on a thread of its own, as the sound output does, in chunks of 1024 frames.
Rendering RenderOnAThread(const std::string& midi, bool keepOnThisThread) {
  Rendering result;
  std::thread([&] {
    if (keepOnThisThread) platform::media::KeepSynthesizerOnThisThread();
    const int before = ThreadsOfThisProcess();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, platform::media::SoundFontPath(midi).c_str(), 1);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, midi.c_str());
    fluid_player_play(player);
    std::vector<float> chunk(2 * 1024);
    for (int n = 0; n < 20; ++n) {
      fluid_synth_write_float(synth, 1024, chunk.data(), 0, 2, chunk.data(), 1, 2);
      result.samples.insert(result.samples.end(), chunk.begin(), chunk.end());
    }
    result.threadsAdded = ThreadsOfThisProcess() - before;
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
  }).join();
  return result;
}

TEST(SynthesizerThreads, OneThreadRendersTheSameSamplesWithoutAPool) {
  testhelpers::TempDirs dirs;
  const std::string midi = dirs.Path("t.mid");
  testhelpers::WriteFileBytes(midi,
                              testhelpers::MidiFile({.division = 480, .tempos = {{0, 250000}}, .lengthTicks = 480}));
  const Rendering kept = RenderOnAThread(midi, true);
  const Rendering pooled = RenderOnAThread(midi, false);
  EXPECT_EQ(kept.threadsAdded, 0);
  ASSERT_EQ(kept.samples.size(), pooled.samples.size());
  EXPECT_TRUE(kept.samples == pooled.samples);
  EXPECT_TRUE(std::any_of(kept.samples.begin(), kept.samples.end(), [](float s) { return s != 0.0f; }))
      << "the tune renders sound";
  RecordProperty("threads_added_with_the_pool", pooled.threadsAdded);
}

}  // namespace
