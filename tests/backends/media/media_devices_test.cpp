// The real media devices under the dummy sound driver: generated MIDI, wave and AVI clips play
// to their end notification, and decoded AVI frames land in the panel.
#include <gtest/gtest.h>

#include "backends/media/real_devices.h"
#include "backends/sim/sim_window.h"
#include "base/exceptions.h"
#include "components/mediaplayer.h"
#include "helpers/headless_app.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/plain_loop.h"
#include "helpers/temp_dirs.h"

namespace {

using platform::Millis;

// Three clips played twice each make the six end notifications counted at the bottom.
TEST(MediaDevices, MidiWaveAndAviClipsPlayToTheirEndNotification) {
  RealDevices f;
  // One quarter note is 480 ticks and lasts 250000 microseconds, so a length of 480 ticks gives a
  // tune of 250 ms.
  testhelpers::WriteFileBytes(
      f.dirs.Path("t.mid"),
      testhelpers::MidiFile({.division = 480, .tempos = {{0, 250000}}, .lengthTicks = 480}));
  // At 22050 frames a second, 6615 frames last 300 ms, as do the AVI's 3 frames at 10 a second.
  testhelpers::WriteFileBytes(f.dirs.Path("t.wav"), testhelpers::WavFile(22050, 1, 6615));
  testhelpers::WriteAvi(f.dirs.Path("t.avi"),
                        {.framesPerSecond = 10, .frames = 3, .withSound = true});
  for (const char* name : {"t.mid", "t.wav", "t.avi"}) {
    auto player = f.Player(f.dirs.Path(name));
    player->Open();
    // The clips last 250 to 300 ms; they may take longer, never much less.
    EXPECT_GE(f.PlayToEnd(*player), 150) << name;
    // The second play comes without a new Open, so the player has to go back to the start by
    // itself. One left at the end would notify at once and fall below 150 ms.
    EXPECT_GE(f.PlayToEnd(*player), 150) << name << " rewound";
  }
  EXPECT_EQ(f.ends, 6);
}

TEST(MediaDevices, WithoutASoundDevicePlaybackGoesOnSilentlyInRealTime) {
  RealDevices f;
  // SDL picks its sound driver from this variable and has none of this name, so opening the sound
  // output fails. The variable has to be set before Open.
  testhelpers::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testhelpers::WriteFileBytes(f.dirs.Path("t.wav"), testhelpers::WavFile(8000, 2, 2400));
  auto player = f.Player(f.dirs.Path("t.wav"));
  player->Open();
  // 2400 frames at 8000 a second last 300 ms. The floor of 200 ms catches a player that jumps to
  // the end when it has no sound device to wait for.
  EXPECT_GE(f.PlayToEnd(*player), 200);
}

// As the saver plays its playlist: a player a track, each closed before the next one opens.
// With a sound device and without, the tracks share one synthesizer and one output, whose
// thread stays from track to track.
TEST(MediaDevices, APlaylistOpensOneSynthesizerAndOneSoundOutput) {
  for (const char* driver : {"dummy", "no-such-driver"}) {
    RealDevices f;
    testhelpers::ScopedEnv env("SDL_AUDIODRIVER", driver);
    testhelpers::WriteFileBytes(
        f.dirs.Path("a.mid"),
        testhelpers::MidiFile({.division = 480, .tempos = {{0, 250000}}, .lengthTicks = 480}));
    testhelpers::WriteFileBytes(f.dirs.Path("b.wav"), testhelpers::WavFile(22050, 1, 6615));
    // Zero means not measured yet. The baseline is taken after the first track, when the threads
    // that stay have already started, and later tracks must neither add to it nor reduce it.
    int threads = 0;
    // MIDI and wave tracks alternate so that the output must be reused across both kinds, and the
    // player goes out of scope before the next is made.
    for (const char* name : {"a.mid", "b.wav", "a.mid", "b.wav", "a.mid"}) {
      auto player = f.Player(f.dirs.Path(name));
      player->Open();
      EXPECT_GE(f.PlayToEnd(*player), 150) << driver << " " << name;
      if (threads == 0) threads = ThreadsOfThisProcess();
      EXPECT_EQ(ThreadsOfThisProcess(), threads) << driver << " " << name;
    }
    EXPECT_EQ(f.ends, 5) << driver;
    // Three of the five tracks are MIDI, yet one synthesizer serves them all.
    EXPECT_EQ(f.devices.SynthesizersOpened(), 1) << driver;
    EXPECT_EQ(f.devices.SoundOutputsOpened(), 1) << driver;
  }
}

// A video's sound and the music play at once on two outputs; afterwards the one kept serves the
// next track, until CloseIdle lets it and the synthesizer go.
TEST(MediaDevices, ClipsPlayingAtOnceHaveAnOutputEachAndCloseIdleClosesWhatIsKept) {
  RealDevices f;
  testhelpers::WriteFileBytes(
      f.dirs.Path("a.mid"),
      testhelpers::MidiFile({.division = 480, .tempos = {{0, 250000}}, .lengthTicks = 480}));
  testhelpers::WriteAvi(f.dirs.Path("v.avi"), {.framesPerSecond = 10, .frames = 3, .withSound = true});
  {
    // Both players live in this block, so they are gone, and their outputs given back, before the
    // counts below are read.
    auto music = f.Player(f.dirs.Path("a.mid"));
    auto video = f.Player(f.dirs.Path("v.avi"));
    music->Open();
    video->Open();
    music->Play();
    video->Play();
    // PlayToEnd would return at the first notification, so the wait here is for both ends.
    EXPECT_TRUE(f.loop.RunUntil([&] { return f.ends == 2; }, 20000));
  }
  EXPECT_EQ(f.devices.SoundOutputsOpened(), 2);
  const auto playTrack = [&] {
    auto music = f.Player(f.dirs.Path("a.mid"));
    music->Open();
    f.PlayToEnd(*music);
  };
  playTrack();
  // Still two: the track took over a kept output and the kept synthesizer instead of opening new
  // ones.
  EXPECT_EQ(f.devices.SoundOutputsOpened(), 2);
  EXPECT_EQ(f.devices.SynthesizersOpened(), 1);
  // The player inside playTrack is already destroyed here, so nothing is in use. The next track
  // therefore has to open a third output and a second synthesizer.
  f.devices.CloseIdle();
  playTrack();
  EXPECT_EQ(f.devices.SoundOutputsOpened(), 3);
  EXPECT_EQ(f.devices.SynthesizersOpened(), 2);
  // Two ends from the clips played together and one from each of the two playTrack calls.
  EXPECT_EQ(f.ends, 4);
}

TEST(MediaDevices, DecodedAviFramesLandInThePanelAtTheDestinationSize) {
  RealDevices f;
  testhelpers::WriteAvi(f.dirs.Path("v.avi"), {.width = 32,
                                               .height = 24,
                                               .framesPerSecond = 20,
                                               .colors = {0x0000FF},
                                               .frames = 4,
                                               .withSound = false});
  platform::sim::SimPanel panel;
  auto player = f.Player(f.dirs.Path("v.avi"));
  player->SetDisplay(&panel);
  player->Open();
  // The clip is 32 by 24 and the destination 40 by 30, so a picture copied without scaling would
  // fail the size checks.
  player->SetDisplayRect({0, 0, 40, 30});
  f.PlayToEnd(*player);
  const gfx::TBitmap& picture = panel.Picture();
  ASSERT_EQ(picture.Width(), 40);
  ASSERT_EQ(picture.Height(), 30);
  // The clip's colour 0x0000FF has 0 in bits 16 to 23 and 255 in the low byte. The bounds of 40
  // and 200 leave room for small shifts from decoding and scaling.
  const gfx::Pixel centre = picture.GetPixel(20, 15);
  EXPECT_LT(centre >> 16 & 0xFF, 40u) << std::hex << centre;
  EXPECT_GT(centre & 0xFF, 200u) << std::hex << centre;
}

TEST(MediaDevices, ClosingDuringPlaybackStopsWithoutNotification) {
  RealDevices f;
  // Twenty frames at 10 a second last 2 seconds, so the player is destroyed well inside the clip
  // after 150 ms.
  testhelpers::WriteAvi(f.dirs.Path("v.avi"),
                        {.framesPerSecond = 10, .frames = 20, .withSound = true});
  // Declared outside the block so that the panel outlives the player that draws on it.
  platform::sim::SimPanel panel;
  {
    auto player = f.Player(f.dirs.Path("v.avi"));
    player->SetDisplay(&panel);
    player->Open();
    player->Play();
    f.loop.RunFor(150);
  }
  // Running the loop on gives a notification still in the queue the chance to arrive and be
  // counted.
  f.loop.RunFor(100);
  EXPECT_EQ(f.ends, 0);
}

TEST(MediaDevices, OpenFailuresSayWhatFailedAndWhy) {
  RealDevices f;
  // Wave data under the other two extensions makes the content, not the name, the reason for
  // failure. The file ok.mid is valid, so its case can fail on the SoundFont alone.
  testhelpers::WriteFileBytes(f.dirs.Path("wave.mid"), testhelpers::WavFile(8000, 1, 10));
  testhelpers::WriteFileBytes(f.dirs.Path("sound.avi"), testhelpers::WavFile(8000, 1, 10));
  testhelpers::WriteFileBytes(f.dirs.Path("ok.mid"), testhelpers::MidiFile({}));
  const struct {
    std::string name;
    std::optional<std::string> soundFont;
    std::string message;
  } cases[] = {
      {"wave.mid", std::nullopt, ": not a MIDI file"},
      {"sound.avi", std::nullopt, ": not an AVI file"},
      {"missing.wav", std::nullopt, ": No such file or directory"},
      {"ok.mid", f.dirs.Path("none.sf2"),
       ": the SoundFont " + f.dirs.Path("none.sf2") + " (SCREENSAVER_SOUNDFONT) cannot be read"},
  };
  for (const auto& c : cases) {
    // The optional sets the variable just for a case that names a SoundFont and drops it at the
    // end of the iteration.
    std::optional<testhelpers::ScopedEnv> soundFont;
    if (c.soundFont) soundFont.emplace("SCREENSAVER_SOUNDFONT", c.soundFont);
    auto player = f.Player(f.dirs.Path(c.name));
    try {
      player->Open();
      // Reached when Open did not throw. An exception of another type passes the handler below and
      // fails the test too.
      ADD_FAILURE() << c.name;
    } catch (const base::EMCIDeviceError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open " + f.dirs.Path(c.name) + c.message);
    }
  }
}

}  // namespace
