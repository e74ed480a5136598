// The order in which a music track and the video read their keys and write their temporary
// file decides which message a package with several faults gets: with one step spoiled and
// every later one too, the first spoiled step must be the one reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/media_writer.h"
#include "package/keys.h"
#include "backends/sim/sim_media.h"
#include "saver_fixture.h"

namespace saver_tests {
namespace {

using package::Key;
using testing::ElementsAre;
using testing::IsEmpty;

// One step of a set-up in reading order. A setting gets a malformed text, a track's file name
// an empty one, a preference is left out of the (existing) preferences key, the temporary
// file's name is taken by a directory, and an item's pointer or size key (always a pointer
// step followed by its size step) gets a malformed index line.
struct ReadStep {
  enum Kind { kSetting, kTrackFile, kPreference, kTempFile, kPointer, kSize } kind;
  std::string name;   // the key, or the temporary file's name
  std::string value;  // the good value of a setting, file name or preference
};

struct MediaRun : SaverRun {
  platform::sim::SimMediaDevices devices;
  platform::MediaDevicesScope scope{devices};
};

std::string Malformed(const std::string& key) { return key + "?"; }

std::string ExpectedMessage(const ReadStep& step, const std::string& systemDir) {
  switch (step.kind) {
    case ReadStep::kTrackFile:
      return "Cannot play track 0: its file extension \"\" may hold only letters and digits";
    case ReadStep::kPreference:
      return "Failed to get data for '" + step.name + "'";
    case ReadStep::kTempFile:
      return "Cannot create file " + systemDir + "/" + step.name;
    default:
      return "'" + Malformed(step.name) + "' is not a valid integer value";
  }
}

// Spoils the steps from `first` on; the item's bytes are `bytes`.
void Spoil(const std::vector<ReadStep>& steps, std::size_t first, const testhelpers::Bytes& bytes,
           SaverPackage& package, SaverRun& run) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const ReadStep& step = steps[k];
    const bool spoiled = k >= first;
    switch (step.kind) {
      case ReadStep::kSetting:
        package.Set(step.name, spoiled ? Malformed(step.name) : step.value);
        break;
      case ReadStep::kTrackFile:
        package.Set(step.name, spoiled ? "" : step.value);
        break;
      case ReadStep::kPreference:
        if (!spoiled) run.SetPreference(step.name, std::stoi(step.value));
        break;
      case ReadStep::kTempFile:
        if (spoiled) std::filesystem::create_directory(run.Dirs.SystemDir() + "/" + step.name);
        break;
      case ReadStep::kPointer:
        break;
      case ReadStep::kSize: {
        const std::string& pointerKey = steps[k - 1].name;
        if (k - 1 >= first)
          package.IndexLine(pointerKey + "=" + Malformed(pointerKey));
        else
          package.Item(pointerKey, spoiled ? "" : step.name, bytes);
        if (spoiled) package.IndexLine(step.name + "=" + Malformed(step.name));
        break;
      }
    }
  }
}

void ExpectFirstSpoiledStepReported(const SaverPackage& base, const std::vector<ReadStep>& steps,
                                    const testhelpers::Bytes& bytes) {
  for (std::size_t first = 0; first <= steps.size(); ++first) {
    SCOPED_TRACE(first < steps.size() ? "from " + steps[first].name : "none spoiled");
    MediaRun run;
    run.SetPreference("BgFullScreen", 0);  // the key exists whatever else is left out
    SaverPackage package = base;
    Spoil(steps, first, bytes, package, run);
    run.Start(package);
    run.At(100);
    if (first == steps.size())
      EXPECT_THAT(run.Errors(), IsEmpty());
    else
      EXPECT_THAT(run.Errors(), ElementsAre(ExpectedMessage(steps[first], run.Dirs.SystemDir())));
  }
}

// The mute preference, the file name, the file, then the item.
TEST(SaverMediaReadOrder, MusicTrack) {
  SaverPackage base;
  base.Set("AudioEnabled", "true").Set("AudioNo", "1").Set("TimeBetweenTracks0", "0");
  ExpectFirstSpoiledStepReported(base,
                                 {{ReadStep::kPreference, "AudioMute", "0"},
                                  {ReadStep::kTrackFile, "AudioFile0", "a.mid"},
                                  {ReadStep::kTempFile, "temp.mid", ""},
                                  {ReadStep::kPointer, "AudioPointer0", ""},
                                  {ReadStep::kSize, "AudioCount0", ""}},
                                 testhelpers::MidiFile({.division = 480, .tempos = {}, .lengthTicks = 960}));
}

// The motion settings, the preferences of logo 0, the window's size and place, the file, then
// the item.
TEST(SaverMediaReadOrder, Video) {
  SaverPackage base;
  base.Set("VideoScr", "true");
  std::vector<ReadStep> steps = {{ReadStep::kSetting, "VidEffect", "1"}};
  for (int i = 1; i <= 8; ++i) steps.push_back({ReadStep::kSetting, Key("VidOption", i), "2"});
  for (const char* name : {"Option3Logo0", "Option4Logo0", "Option8Logo0"})
    steps.push_back({ReadStep::kPreference, name, "40"});
  for (const char* name : {"VidHSize", "VidVSize", "VidPosX", "VidPosY"})
    steps.push_back({ReadStep::kSetting, name, "8"});
  steps.push_back({ReadStep::kTempFile, "temp.avi", ""});
  steps.push_back({ReadStep::kPointer, "VideoPointer", ""});
  steps.push_back({ReadStep::kSize, "VideoCount", ""});

  testhelpers::TempDirs scratch;
  const std::string clipPath = scratch.Path("clip.avi");
  testhelpers::WriteAvi(clipPath, {.width = 16, .height = 12, .frames = 3});
  ExpectFirstSpoiledStepReported(base, steps, testhelpers::ReadFileBytes(clipPath));
}

}  // namespace
}  // namespace saver_tests
