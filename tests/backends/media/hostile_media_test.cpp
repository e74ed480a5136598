// Crafted media files, each with what the engine must do with it: the real devices refuse it at
// open with the device error, or play it to its end; the saver maker's clip check, which uses the
// same decoders, refuses every file a device refuses or would stop early.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "backends/media/clip_check.h"
#include "backends/media/real_devices.h"
#include "base/exceptions.h"
#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

namespace {

using testhelpers::Bytes;

// Writes a little-endian word at `offset` into the data of the first chunk tagged `tag`.
Bytes Patched(Bytes file, const char* tag, std::size_t offset, std::uint32_t value) {
  // Tries each byte position instead of walking the chunk tree, so chunks nested in lists are
  // found too. The 8 skips the tag and the size field, and the loop's bound keeps all four written
  // bytes inside the data.
  for (std::size_t at = 0; at + 8 + offset + 4 <= file.size(); ++at)
    if (std::memcmp(file.data() + at, tag, 4) == 0) {
      for (int i = 0; i < 4; ++i) file[at + 8 + offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
      return file;
    }
  // Only records the failure; the unchanged bytes go back so that the caller can carry on.
  ADD_FAILURE() << "no chunk " << tag;
  return file;
}

// The writer works on a path, so the clip takes a detour through a file. made.avi stays in the
// folder afterwards, and a later call overwrites it.
Bytes Avi(const testhelpers::TempDirs& dirs, const testhelpers::AviClip& clip) {
  testhelpers::WriteAvi(dirs.Path("made.avi"), clip);
  return testhelpers::ReadFileBytes(dirs.Path("made.avi"));
}

// One track of `count` channel messages at the same moment (running status after the first).
Bytes MidiBurst(std::uint8_t status, std::uint8_t first, int count) {
  // Delta time 0, the status byte and two data bytes.
  Bytes events{0, status, first, 100};
  // Without a status byte the previous one still applies. The remainder keeps the data byte below
  // 128, as a byte with its top bit set would be read as a new status.
  for (int i = 1; i < count; ++i) events.insert(events.end(), {0, std::uint8_t(i % 128), 100});
  // 0x83 0x60 is a variable-length delta of 3 * 128 + 96 = 480 ticks, one quarter note at the
  // header's division of 0x01E0. The end-of-track event follows it.
  events.insert(events.end(), {0x83, 0x60, 0xFF, 0x2F, 0});
  Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k'};
  // The track length is stored high byte first. 70000 notes take 4 + 69999 * 3 + 5 = 210006 bytes,
  // written as 00 03 34 56.
  for (int i = 3; i >= 0; --i) file.push_back(std::uint8_t(events.size() >> (8 * i)));
  file.insert(file.end(), events.begin(), events.end());
  return file;
}

// Silent 16-bit sound whose header fields agree with one another, so a refusal can only come from
// the rate or the channel count. 20000 bytes are 10000 samples in mono.
Bytes Pcm(std::uint32_t rate, int channels) {
  return testhelpers::WaveFile({.tag = 1,
                                .channels = channels,
                                .sampleRate = rate,
                                .bytesPerSecond = rate * 2 * std::uint32_t(channels),
                                .blockAlign = std::uint16_t(2 * channels),
                                .bitsPerSample = 16},
                               Bytes(20000, 0));
}

// Both refusals are the text that follows the path in the message. The device's must match to the
// end, while the check's need only occur, so it may be shorter.
struct Case {
  const char* recipe;
  const char* name;
  std::function<Bytes(const testhelpers::TempDirs&)> make;
  std::string refusedAtOpen;  // empty: the device plays it to its end
  std::string refusedByCheck;  // empty: the check passes it
};

// Both tests below go through this table. The MPEG row is the only one that has to play and pass;
// the others are refused by the device and by the check alike.
const Case kCases[] = {
    {"a session description naming network streams", "sdp.avi",
     [](const auto&) {
       return testhelpers::BytesOf("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
                                   "m=video 5004 RTP/AVP 96\r\na=rtpmap:96 MP4V-ES/90000\r\n");
     },
     ": not an AVI file", ": not an AVI file"},
    {"a concatenation list naming a clip beside it", "list.avi",
     [](const auto& dirs) {
       // Puts the named clip in place, so the refusal cannot be due to a missing file.
       Avi(dirs, {});
       return testhelpers::BytesOf("ffconcat version 1.0\nfile 'made.avi'\n");
     },
     ": not an AVI file", ": not an AVI file"},
    {"a JPEG picture as the video", "picture.avi",
     [](const auto&) { return testhelpers::EncodeJpeg(testhelpers::PatternBitmap(16, 8)); }, ": not an AVI file",
     ": not an AVI file"},
    {"an AVI clip as a wave file", "clip.wav", [](const auto& dirs) { return Avi(dirs, {.withSound = true}); },
     ": not a wave file", ": not a wave file"},
    {"MPEG audio in a wave file, stereo then mono", "mpeg.wav",
     [](const auto&) { return testhelpers::MpegWav({2, 1, 2}, 4); }, "", ""},
    {"PCM at 1 sample a second", "slow.wav", [](const auto&) { return Pcm(1, 1); },
     ": its sample rate, 1 a second, is outside 4000 to 192000", ": its sample rate, 1 a second"},
    {"PCM at 537 MHz", "fast.wav", [](const auto&) { return Pcm(537000000, 1); },
     ": its sample rate, 537000000 a second, is outside 4000 to 192000", ": its sample rate, 537000000"},
    {"PCM in 16 channels", "wide.wav", [](const auto&) { return Pcm(8000, 16); },
     ": it has 16 channels, not 1 to 8", ": it has 16 channels"},
    {"70000 notes at one moment", "notes.mid", [](const auto&) { return MidiBurst(0x90, 60, 70000); },
     ": the MIDI file has more than 65536 notes, more than the synthesizer plays in time",
     ": the MIDI file has more than 65536 notes"},
    {"600000 controller changes at one moment", "controls.mid",
     [](const auto&) { return MidiBurst(0xB0, 7, 600000); }, ": the MIDI file has more than 524288 events, more than the synthesizer plays in time",
     ": the MIDI file has more than 524288 events"},
    {"an AVI whose headers say 32 x 24 and whose frames are 5000 x 5000", "larger.avi",
     [](const auto& dirs) {
       // 5000 x 5000 is 25000000 pixels: each side is within 8192, but the total is above
       // 16777216. Both headers are then patched to 32 x 24, at the width and height fields of
       // avih and strf, so the excess shows only when a picture is decoded.
       Bytes clip = Avi(dirs, {.width = 5000, .height = 5000, .frames = 2});
       clip = Patched(Patched(clip, "avih", 32, 32), "avih", 36, 24);
       return Patched(Patched(clip, "strf", 4, 32), "strf", 8, 24);
     },
     ": none of its pictures decodes with at most 8192 pixels a side and 16777216 in all",
     ": none of its pictures decodes"},
    {"an AVI of 1 microsecond a frame", "quick.avi",
     [](const auto& dirs) {
       // The two headers are kept in agreement: avih gets 1 microsecond a frame, and strh gets
       // scale 1 and rate 1000000, which is 1000000 frames a second.
       Bytes clip = Patched(Avi(dirs, {.frames = 3}), "avih", 0, 1);
       return Patched(Patched(clip, "strh", 20, 1), "strh", 24, 1000000);
     },
     ": its frame rate, 1000000 a second, is above 120", ": its frame rate, 1000000 a second"},
};

// An empty result means that the action did not throw. Other exception types are not caught here
// and fail the test.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const base::EMCIDeviceError& e) {
    return e.what();
  }
  return "";
}

TEST(HostileMedia, EachCraftedFileIsRefusedAtOpenOrPlaysToItsEnd) {
  RealDevices f;
  for (const Case& c : kCases) {
    const std::string path = f.dirs.Path(c.name);
    // Made anew for each case in the fixture's own folder, where a recipe may also leave a helper
    // clip.
    testhelpers::WriteFileBytes(path, c.make(f.dirs));
    auto player = f.Player(path);
    const std::string refusal = MessageOf([&] { player->Open(); });
    if (!c.refusedAtOpen.empty()) {
      // The whole message is compared, path included, so a refusal for another reason fails.
      EXPECT_EQ(refusal, "Cannot open " + path + c.refusedAtOpen) << c.recipe;
      continue;
    }
    // Ends the test, because a player that did not open cannot be played to its end.
    ASSERT_EQ(refusal, "") << c.recipe;
    f.PlayToEnd(*player);
  }
}

TEST(HostileMedia, TheClipCheckRefusesWhatADeviceRefusesOrStopsEarly) {
  testhelpers::TempDirs dirs;
  for (const Case& c : kCases) {
    const std::string path = dirs.Path(c.name);
    testhelpers::WriteFileBytes(path, c.make(dirs));
    const std::string message = MessageOf([&] { platform::media::CheckClip(path); });
    // An empty expectation needs its own branch: searching for the bare path would not show that
    // the check stayed silent.
    if (c.refusedByCheck.empty())
      EXPECT_EQ(message, "") << c.recipe;
    else
      EXPECT_NE(message.find(path + c.refusedByCheck), std::string::npos) << c.recipe << ": " << message;
  }
}

}  // namespace
