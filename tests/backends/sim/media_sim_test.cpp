// The simulated media devices: clip lengths from the real files, and the video frame due at
// each virtual time shown in the panel.
#include <gtest/gtest.h>

#include "backends/media/midi_file.h"
#include "backends/sim/sim_media.h"
#include "backends/sim/sim_window.h"
#include "base/exceptions.h"
#include "components/mediaplayer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "helpers/virtual_app.h"

namespace {

using platform::Millis;
using testhelpers::Bytes;

// A length is ticks divided by division, times the microseconds per quarter note, summed over each
// stretch of constant tempo. Without a tempo event a quarter note lasts 500 ms: 1920 / 480 = 4
// quarters, or 2000 ms. In the halfway case 100 ticks at 500 ms and 200 ticks at 250 ms a quarter
// give 500 + 500. The longest track decides, so a tempo event at tick 500 stretches 200 ticks of
// notes to 2500 ms. The last case would run for over 140 years and is held at kLongestClip.
TEST(MidiLength, FollowsTheTempoMap) {
  struct Case {
    const char* what;
    testhelpers::MidiTune tune;
    Millis length;
  } cases[] = {
      {"default tempo", {.division = 480, .tempos = {}, .lengthTicks = 1920}, 2000},
      {"one tempo at the start",
       {.division = 96, .tempos = {{0, 1000000}}, .lengthTicks = 192},
       2000},
      {"tempo change halfway",
       {.division = 100, .tempos = {{0, 500000}, {100, 250000}}, .lengthTicks = 300},
       1000},
      {"a tempo track longer than the notes",
       {.division = 100, .tempos = {{500, 100000}}, .lengthTicks = 200},
       2500},
      {"no notes at all", {.division = 480, .tempos = {}, .lengthTicks = 0}, 0},
      {"years of silence",
       {.division = 1, .tempos = {{0, 0xFFFFFF}}, .lengthTicks = 0x0FFFFFFF},
       platform::kLongestClip},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::media::MidiLength(testhelpers::MidiFile(c.tune), "t.mid"), c.length)
        << c.what;
}

TEST(MidiLength, SmpteTimeCodesNeedNoTempo) {
  // The tempo of one second a quarter note stays in the file on purpose: it must have no effect
  // once the header holds a time code.
  Bytes file =
      testhelpers::MidiFile({.division = 480, .tempos = {{0, 1000000}}, .lengthTicks = 250});
  // Bytes 12 and 13 are the header's division field. A set top bit in the first marks a time code,
  // with the frame rate stored as a negative number.
  file[12] = 0xE7;  // -25 frames a second
  file[13] = 10;    // ten ticks a frame: 250 ticks are one second
  EXPECT_EQ(platform::media::MidiLength(file, "t.mid"), 1000);
}

// The bytes are passed in directly, and "t.mid" serves only to name the file in the message.
// Cutting three bytes leaves the last chunk's stated length reaching past the end, while the first
// 14 bytes are exactly the header chunk, which gives a file with no track.
TEST(MidiLength, RefusesWhatIsNotAWholeMidiFile) {
  const Bytes good = testhelpers::MidiFile({});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"a wave file", testhelpers::WavFile(8000, 1, 10), "Cannot open t.mid: not a MIDI file"},
      {"nothing", {}, "Cannot open t.mid: not a MIDI file"},
      {"cut inside a track", Bytes(good.begin(), good.end() - 3),
       "Cannot open t.mid: damaged MIDI file (it ends inside a chunk)"},
      {"header only", Bytes(good.begin(), good.begin() + 14),
       "Cannot open t.mid: damaged MIDI file (it has no track)"},
  };
  for (const Case& c : cases) {
    try {
      platform::media::MidiLength(c.bytes, "t.mid");
      // Reached only when nothing was thrown; unlike FAIL it does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << c.what;
    } catch (const base::EMCIDeviceError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

// The synthesizer's own reader can loop for ever on a chunk it misreads (a fuzzed file whose
// bytes between chunks held a length near 2^32 hung it), so it gets only what was read here.
TEST(ReadMidi, TheSynthesizerGetsTheHeaderAndTheTracksReadOnly) {
  const Bytes good = testhelpers::MidiFile({.division = 96, .tempos = {{0, 1000000}}, .lengthTicks = 192});
  const Bytes header(good.begin(), good.begin() + 14), tracks(good.begin() + 14, good.end());
  Bytes damaged = header;
  // The track count is stored high byte first in bytes 10 and 11, so byte 11 alone holds a small
  // count.
  damaged[11] = 3;  // claims three tracks where there are two
  // An unknown chunk with a correct length of 2, which the reader has to step over to find the
  // tracks behind it.
  const Bytes other = {'J', 'U', 'N', 'K', 0, 0, 0, 2, 0xFF, 0xFF};
  damaged.insert(damaged.end(), other.begin(), other.end());
  damaged.insert(damaged.end(), tracks.begin(), tracks.end());
  const Bytes trailing = {0, 0, 0, 0, 0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xF8};
  damaged.insert(damaged.end(), trailing.begin(), trailing.end());

  const platform::media::MidiClip clip = platform::media::ReadMidi(damaged, "t.mid");
  // The result is rebuilt rather than copied: the count is set to the tracks really found, and
  // both foreign chunks are gone. The length is still 192 / 96 = 2 quarter notes of one second.
  Bytes expected = header;
  expected[11] = 2;
  expected.insert(expected.end(), tracks.begin(), tracks.end());
  EXPECT_EQ(clip.length, 2000);
  EXPECT_EQ(clip.playable, expected);
}

// Member order matters: scope refers to devices and is destroyed before it. Players made here call
// back into the fixture to record when they notify, so the fixture has to outlive them; the tests
// declare it first.
struct SimFixture {
  testhelpers::TempDirs dirs;
  testhelpers::VirtualApp app;
  platform::sim::SimMediaDevices devices;
  platform::MediaDevicesScope scope{devices};
  std::vector<Millis> ends;

  std::unique_ptr<components::TMediaPlayer> Player(const std::string& path) {
    auto player = std::make_unique<components::TMediaPlayer>(nullptr);
    player->SetFileName(path);
    player->SetOnNotify([this](base::TObject*) { ends.push_back(app.Now()); });
    return player;
  }
};

// Lengths follow from rate and count: 33075 / 22050 is 1.5 s, and the two channels do not double
// or halve it. Seven frames at 10 a second last 700 ms, and four at 5 a second last 800 ms, with
// sound as well.
TEST(SimMedia, WaveAndAviLengthsComeFromTheFiles) {
  SimFixture f;
  testhelpers::WriteFileBytes(f.dirs.Path("a.wav"), testhelpers::WavFile(22050, 2, 33075));
  testhelpers::WriteAvi(f.dirs.Path("b.avi"), {.framesPerSecond = 10, .frames = 7});
  testhelpers::WriteAvi(f.dirs.Path("c.avi"),
                        {.framesPerSecond = 5, .frames = 4, .withSound = true});
  for (const char* name : {"a.wav", "b.avi", "c.avi"}) {
    auto player = f.Player(f.dirs.Path(name));
    player->Open();
    // Only notifications from Play are to be counted, so whatever Open may have recorded is
    // dropped. The clock is not reset between files, which is why the end is measured from start.
    f.ends.clear();
    const Millis start = f.app.Now();
    player->Play();
    f.app.AdvanceTo(start + 10000);
    ASSERT_EQ(f.ends.size(), 1u) << name;
    const Millis expected = std::string(name) == "a.wav"   ? 1500
                            : std::string(name) == "b.avi" ? 700
                                                           : 800;
    EXPECT_EQ(f.ends[0] - start, expected) << name;
  }
}

// The contents decide, not the name: a valid wave file called sound.avi is refused as video, and
// plain text called junk.wav is refused as sound.
TEST(SimMedia, VideoDevicesRefuseFilesWithoutPictures) {
  SimFixture f;
  testhelpers::WriteFileBytes(f.dirs.Path("sound.avi"), testhelpers::WavFile(8000, 1, 100));
  testhelpers::WriteFileBytes(f.dirs.Path("junk.wav"), testhelpers::BytesOf("not a sound at all"));
  auto noVideo = f.Player(f.dirs.Path("sound.avi"));
  try {
    noVideo->Open();
    FAIL();
  } catch (const base::EMCIDeviceError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot open " + f.dirs.Path("sound.avi") + ": not an AVI file");
  }
  EXPECT_THROW(f.Player(f.dirs.Path("junk.wav"))->Open(), base::EMCIDeviceError);
}

// For even sizes the halves round to the pixel right of and below the middle, so a 64 by 40
// picture is read at (32, 20).
gfx::Pixel Centre(const gfx::TBitmap& picture) {
  return picture.GetPixel(picture.Width() / 2, picture.Height() / 2);
}

// Lossy pictures: the colour is right when each channel is near it.
bool Near(gfx::Pixel actual, gfx::Pixel expected) {
  // Each colour byte is compared alone, and the top byte is ignored. The casts to int keep a
  // negative difference from wrapping round. A difference of exactly 40 still passes: 0xD7 is 215
  // and matches 0xFF, while 214 does not.
  for (int shift : {0, 8, 16})
    if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40)
      return false;
  return true;
}

// At 10 frames a second frame n is shown from n * 100 ms until the next is due: 99 still gives the
// first, 100 the second, and 250 the third. The 32 by 24 picture is stretched to fill 64 by 40
// without keeping its proportions.
TEST(SimMedia, ThePanelShowsTheFrameDueAtEachTimeScaledToTheDestination) {
  SimFixture f;
  testhelpers::WriteAvi(f.dirs.Path("v.avi"),
                        {.width = 32, .height = 24, .framesPerSecond = 10, .frames = 3});
  platform::sim::SimPanel panel;
  auto player = f.Player(f.dirs.Path("v.avi"));
  player->SetDisplay(&panel);
  player->Open();
  player->SetDisplayRect({0, 0, 64, 40});
  player->Play();
  const struct {
    Millis at;
    gfx::Pixel color;
  } expected[] = {{0, 0xFF0000}, {99, 0xFF0000}, {100, 0x00FF00}, {250, 0x0000FF}, {299, 0x0000FF}};
  for (const auto& e : expected) {
    f.app.AdvanceTo(e.at);
    ASSERT_EQ(panel.Picture().Width(), 64);
    ASSERT_EQ(panel.Picture().Height(), 40);
    EXPECT_TRUE(Near(Centre(panel.Picture()), e.color))
        << "at " << e.at << ": " << std::hex << Centre(panel.Picture());
  }
  f.app.AdvanceTo(300);
  EXPECT_EQ(f.ends, (std::vector<Millis>{300}));
  player->Play();  // rewound: the first frame again at once
  // The clock already stands at 300, so this only runs what is due now, without moving time.
  f.app.AdvanceTo(300);
  EXPECT_TRUE(Near(Centre(panel.Picture()), 0xFF0000));
}

TEST(SimMedia, AnEmptyDestinationShowsTheNaturalSizeAndAHugeOneIsRefused) {
  SimFixture f;
  testhelpers::WriteAvi(f.dirs.Path("v.avi"), {.width = 48, .height = 16});
  platform::sim::SimPanel panel;
  auto player = f.Player(f.dirs.Path("v.avi"));
  player->SetDisplay(&panel);
  player->Open();
  player->SetDisplayRect({0, 0, 0, 0});
  player->Play();
  f.app.AdvanceTo(0);
  EXPECT_EQ(panel.Picture().Width(), 48);
  EXPECT_EQ(panel.Picture().Height(), 16);
  // The refusal comes from the call that sets the rectangle, not from a later frame.
  EXPECT_THROW(player->SetDisplayRect({0, 0, 100000, 10}), base::EMCIDeviceError);
}

// The panel's picture runs from its own corner to the destination's right and bottom edges, hence
// 12 by 10 for an 8 by 8 video at (4, 2). Pixel (1, 1) lies in the margin and must be exactly
// black; (8, 6) is the middle of the video and only has to be near white, since the pictures are
// lossy.
TEST(SimMedia, ADestinationAwayFromTheCornerIsPlacedWithBlackAroundIt) {
  SimFixture f;
  testhelpers::WriteAvi(f.dirs.Path("v.avi"), {.width = 16, .height = 16, .colors = {0xFFFFFF}});
  platform::sim::SimPanel panel;
  auto player = f.Player(f.dirs.Path("v.avi"));
  player->SetDisplay(&panel);
  player->Open();
  player->SetDisplayRect({4, 2, 12, 10});
  player->Play();
  f.app.AdvanceTo(0);
  ASSERT_EQ(panel.Picture().Width(), 12);
  ASSERT_EQ(panel.Picture().Height(), 10);
  EXPECT_EQ(panel.Picture().GetPixel(1, 1), gfx::kBlackPixel);
  EXPECT_TRUE(Near(panel.Picture().GetPixel(8, 6), 0xFFFFFF));
}

}  // namespace
