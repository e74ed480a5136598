// The music playlist on the simulated platform: tracks in order with their pauses, the mute
// preference read before every track, the errors that stop the music, unsafe extensions, and
// the temporary track files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/media_writer.h"
#include "package/keys.h"
#include "backends/sim/sim_media.h"
#include "saver/f_saver_media.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using package::Key;
using testing::ElementsAre;
using testing::IsEmpty;

// A MIDI track of the given length at 120 beats a minute, 480 ticks a beat.
testhelpers::Bytes Track(int milliseconds) {
  return testhelpers::MidiFile(
      {.division = 480, .tempos = {}, .lengthTicks = std::uint32_t(milliseconds * 480 / 500)});
}

struct Music {
  std::string file;
  int milliseconds;
  std::string pause;
};

SaverPackage WithMusic(const std::vector<Music>& tracks) {
  SaverPackage package;
  package.Set("AudioEnabled", "true").Set("AudioNo", std::to_string(tracks.size()));
  for (std::size_t n = 0; n < tracks.size(); ++n) {
    package.Item(Key("AudioPointer", n), Key("AudioCount", n), Track(tracks[n].milliseconds));
    package.Set(Key("AudioFile", n), tracks[n].file)
        .Set(Key("TimeBetweenTracks", n), tracks[n].pause);
  }
  return package;
}

// The simulated devices, counting how often the saver let them close what they keep idle.
struct IdleCountingDevices : platform::sim::SimMediaDevices {
  int idleClosed = 0;
  void CloseIdle() override { ++idleClosed; }
};

// A saver run with the simulated media devices.
struct MusicRun : SaverRun {
  IdleCountingDevices devices;
  platform::MediaDevicesScope scope{devices};

  std::vector<std::string> TrackEvents() const {
    std::vector<std::string> lines;
    for (const std::string& line : Trace().Lines)
      if (line.find(" track-") != std::string::npos) lines.push_back(line);
    return lines;
  }
  // The temporary files in the runtime directory besides the package copy.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dirs.SystemDir())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("temp.") && name != "temp.scr") names.push_back(name);
    }
    return names;
  }
};

TEST(SaverMusic, TracksPlayInOrderEachFollowedByItsPause) {
  MusicRun run;
  run.Start(WithMusic({{"music/one.mid", 300, "0"}, {"two.MID", 500, "0"}}));
  run.At(1999);
  EXPECT_THAT(run.TrackEvents(),
              ElementsAre("0 track-start track=0 file=music/one.mid", "300 track-end track=0",
                          "400 track-start track=1 file=two.MID", "900 track-end track=1",
                          "1000 track-start track=0 file=music/one.mid", "1300 track-end track=0",
                          "1400 track-start track=1 file=two.MID", "1900 track-end track=1"));
  EXPECT_THAT(run.Errors(), IsEmpty());
}

TEST(SaverMusic, ThePauseIsTheSecondsPlus100MsInSixteenBits) {
  const struct {
    const char* pause;
    int nextStart;
  } cases[] = {{"5", 200 + 5100}, {"66", 200 + 564}, {"$41", 200 + 65 * 1000 + 100}};
  for (const auto& c : cases) {
    MusicRun run;
    run.Start(WithMusic({{"only.mid", 200, c.pause}}));
    run.At(c.nextStart - 1);
    EXPECT_EQ(run.Trace().Of("track-start").size(), 1u) << c.pause;
    run.At(c.nextStart);
    EXPECT_EQ(run.Trace().Of("track-start").size(), 2u) << c.pause;
  }
}

TEST(SaverMusic, MuteSetBeforeTheStartCreatesNoPlayer) {
  MusicRun run;
  run.SetPreference("AudioMute", 1);
  run.Start(WithMusic({{"a.mid", 300, "0"}}));
  run.At(5000);
  EXPECT_THAT(run.TrackEvents(), IsEmpty());
  EXPECT_EQ(run.Form().Media->AudioPlayer, nullptr);
  EXPECT_FALSE(run.Form().AudioActive);
  EXPECT_THAT(run.Errors(), IsEmpty());
}

TEST(SaverMusic, MuteDuringAPauseHoldsTheMusicUntilItIsClearedAtATick) {
  MusicRun run;
  run.SetPreference("AudioMute", 0);
  run.Start(WithMusic({{"a.mid", 300, "1"}, {"b.mid", 300, "1"}}));
  run.At(1000);
  run.SetPreference("AudioMute", 1);
  run.At(3000);  // the ticks at 1400 and 2500 find the music muted
  run.SetPreference("AudioMute", 0);
  run.At(4000);
  EXPECT_THAT(run.Trace().Of("track-start"), ElementsAre("0 track-start track=0 file=a.mid",
                                                         "3600 track-start track=1 file=b.mid"));
  // What the devices kept open for the next track closes while the music is held.
  EXPECT_EQ(run.devices.idleClosed, 2);
}

TEST(SaverMusic, AMissingPauseStopsTheMusicWithTheMessageShown) {
  MusicRun run;
  SaverPackage package = WithMusic({{"a.mid", 300, "0"}, {"b.mid", 300, "0"}});
  package.Remove("TimeBetweenTracks0");
  run.Start(package);
  run.At(5000);
  EXPECT_THAT(run.TrackEvents(),
              ElementsAre("0 track-start track=0 file=a.mid", "300 track-end track=0"));
  EXPECT_THAT(run.Errors(), ElementsAre("'' is not a valid integer value"));
  EXPECT_EQ(run.Form().Media->AudioPlayer, nullptr);
}

TEST(SaverMusic, AnExtensionOtherThanLettersAndDigitsWritesNoFile) {
  const struct {
    const char* sourceName;
    std::string message;
  } cases[] = {
      {"../../etc/x/..",
       "Cannot play track 0: its file extension \"/..\" may hold only letters and digits"},
      {"song.m\x01"
       "d",
       "Cannot play track 0: its file extension \"m\x01"
       "d\" may hold only letters and digits"},
      {"", "Cannot play track 0: its file extension \"\" may hold only letters and digits"},
  };
  for (const auto& c : cases) {
    MusicRun run;
    run.Start(WithMusic({{c.sourceName, 300, "0"}}));
    run.At(1000);
    EXPECT_THAT(run.Errors(), ElementsAre(c.message));
    EXPECT_THAT(run.TempFiles(), IsEmpty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.Dirs.Root()), {}), 2)
        << "only run/ and config/";
  }
}

// The device holds its file while it plays (Windows cannot delete it then): the file goes when
// the player closes, or at once when the device refuses it.
TEST(SaverMusic, TrackFilesLastAsLongAsTheirPlayer) {
  const struct {
    const char* sourceName;
    std::vector<std::string> whilePlaying;
  } cases[] = {{"song.mid", {"temp.mid"}}, {"song.txt", {}}, {"song.wav", {}}};
  for (const auto& [sourceName, whilePlaying] : cases) {
    MusicRun run;
    run.Start(WithMusic({{sourceName, 300, "0"}}));
    EXPECT_EQ(run.TempFiles(), whilePlaying) << sourceName;
    run.At(350);
    EXPECT_THAT(run.TempFiles(), IsEmpty()) << sourceName << ": in the pause after the track";
    run.At(1000);
    run.Close();
    EXPECT_TRUE(std::filesystem::is_empty(run.Dirs.SystemDir())) << sourceName;
  }
}

TEST(SaverMusic, ClosingDuringATrackStopsItAndDuringAPauseStopsNothing) {
  for (int closeAt : {100, 350}) {
    MusicRun run;
    run.Start(WithMusic({{"a.mid", 300, "0"}}));
    run.At(closeAt);
    EXPECT_EQ(run.Form().Media->AudioPlayer != nullptr, closeAt == 100);
    run.Close();
    run.At(5000);
    EXPECT_EQ(run.Trace().Of("track-start").size(), 1u);
    EXPECT_EQ(run.Trace().Of("track-end").size(), closeAt == 100 ? 0u : 1u);
  }
}

// Links planted as the package copy and the track file lead elsewhere; the saver writes new
// files of its own in their place and leaves the files they lead to as they were.
TEST(SaverMusic, LinksPlantedAsTemporaryFilesAreReplacedNotWrittenThrough) {
  namespace fs = std::filesystem;
  for (bool symbolic : {true, false}) {
#ifdef _WIN32
    // Wine makes no symbolic links; the hard-link half runs there.
    if (symbolic) continue;
#endif
    MusicRun run;
    const std::string victims[] = {run.Dirs.Path("victim-scr"), run.Dirs.Path("victim-mid")};
    const std::string names[] = {"temp.scr", "temp.mid"};
    fs::perms readOnly{};
    for (int i = 0; i < 2; ++i) {
      testhelpers::WriteFileBytes(victims[i], testhelpers::BytesOf("precious"));
      fs::permissions(victims[i], fs::perms::owner_read);
      readOnly = fs::status(victims[i]).permissions();  // on Windows: read-only for everyone
      const std::string link = run.Dirs.SystemDir() + "/" + names[i];
      symbolic ? fs::create_symlink(victims[i], link) : fs::create_hard_link(victims[i], link);
    }
    run.Start(WithMusic({{"a.mid", 300, "0"}}));
    EXPECT_EQ(run.Trace().Of("track-start").size(), 1u) << "symbolic: " << symbolic;
    run.Close();
    for (const std::string& victim : victims) {
      EXPECT_EQ(testhelpers::ReadFileBytes(victim), testhelpers::BytesOf("precious")) << victim;
      EXPECT_EQ(fs::status(victim).permissions(), readOnly) << victim;
    }
    EXPECT_TRUE(fs::is_empty(run.Dirs.SystemDir())) << "symbolic: " << symbolic;
  }
}

}  // namespace
}  // namespace saver_tests
