/*
 * Exports a run of the saver as an MP4 file with its music. ExportVideo settles the length first,
 * if need be by a trial run that only watches slideshow events, and then runs the saver for a
 * frame every 25 ms. Trace events start and end tracks in the soundtrack, and the frame callback
 * writes each picture with the sound that lasts until the next, which keeps the two in step. Track
 * errors and interrupts are only noted when they happen and are raised from the frame callback.
 */
#include "saverpack/video.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iomanip>

#include "app/render.h"
#include "base/intconv.h"
#include "saverpack/items.h"
#include "mp4_writer.h"
#include "saverpack/package_file.h"
#include "saver/saver_factory.h"
#include "saverpack/posix/scratch_folder.h"
#include "soundtrack.h"

namespace saverpack {
namespace {

// Has to divide 1000 evenly, or the whole-number frame rate below would drift from the run's
// clock; 25 ms gives exactly 40 frames a second.
constexpr platform::Millis kFrameTime = 25;
constexpr int kFramesPerSecond = 1000 / kFrameTime;

// Lives outside the scope class because signal handlers are plain functions that capture nothing,
// and is atomic because a handler can write it at any moment.
std::atomic<bool> interrupted = false;

// SIGINT and SIGTERM ask the export to stop at the next frame, while the scope lasts.
class InterruptScope {
public:
  InterruptScope() {
    // Cleared before the handlers go in, so a request left from an earlier export is forgotten but
    // a new one is not lost.
    interrupted = false;
    oldInt_ = std::signal(SIGINT, [](int) { interrupted = true; });
    oldTerm_ = std::signal(SIGTERM, [](int) { interrupted = true; });
  }
  ~InterruptScope() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
  }
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

private:
  void (*oldInt_)(int);
  void (*oldTerm_)(int);
};

// The output is written under a name of its own and takes the real name only when complete.
class PartFile {
public:
  explicit PartFile(const std::string& path) : path_(path), part_(path + ".part") {}
  ~PartFile() {
    if (!done_) std::remove(part_.c_str());
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  const std::string& Path() const { return part_; }
  void Keep() {
    if (std::rename(part_.c_str(), path_.c_str()) != 0) throw EPackError("cannot write " + path_);
    // Set only after the rename worked, so a failed one still has the part file removed by the
    // destructor.
    done_ = true;
  }

private:
  std::string path_, part_;
  bool done_ = false;
};

const platform::TraceValue* Field(platform::TraceFields fields, std::string_view name) {
  for (const platform::TraceField& field : fields)
    if (field.name == name) return &field.value;
  return nullptr;
}

// Gives -1 when the field is missing or holds no integer.
std::int64_t Number(platform::TraceFields fields, std::string_view name) {
  const platform::TraceValue* value = Field(fields, name);
  const auto* number = value ? std::get_if<std::int64_t>(&value->value) : nullptr;
  return number ? *number : -1;
}

// Watches the slideshow for the moment it comes back to the picture it started with.
struct RoundWatch {
  std::int64_t firstSlot = -1;
  std::optional<platform::Millis> end;
  void Event(platform::Millis time, std::string_view event, platform::TraceFields fields) {
    // Only the first return counts: with slots 3, 5, 1, 3 the round ends at the start of the
    // second transition to 3. An event without a slot reads as -1 and leaves firstSlot unset.
    if (event != "bg-transition-start" || end) return;
    const std::int64_t slot = Number(fields, "slot");
    if (firstSlot < 0)
      firstSlot = slot;
    else if (slot == firstSlot)
      end = time;
  }
};

app::TRenderOptions RunOptions(const TVideoOptions& options, platform::Millis from, platform::Millis to,
                               platform::Millis every) {
  app::TRenderOptions run;
  run.PackagePath = options.Package;
  run.Size = {options.Width, options.Height};
  // The end is left out: 0 to 100 every 25 gives 0, 25, 50 and 75.
  for (platform::Millis t = from; t < to; t += every) run.Times.push_back(t);
  return run;
}

int BackgroundsShown(const std::string& package) {
  TPackageFile file(package);
  const base::TStringList index = file.Index();
  base::TStringList settings;
  std::int32_t dataPointer = 0;
  // Without a data pointer inside the file there are no settings to count from, and the 0 makes
  // VideoLength fall back to its fixed length.
  if (!base::TryStrToInt(index.Values(format::kDataPointerKey), dataPointer) || dataPointer < 0 ||
      dataPointer >= file.Size())
    return 0;
  settings.SetText(file.TextAt(dataPointer, kMaxSettingsBytes));
  std::vector<std::string> problems;
  int count = 0;
  const std::string prefix(format::kBackgroundItem.Pointer);
  for (const TItemSlot& slot : ItemSlots(settings, &problems)) count += slot.Read && slot.PointerKey.starts_with(prefix);
  return count;
}

// How long the video is: --seconds, else one round of the slideshow, found by running the saver
// once without drawing frames out.
platform::Millis VideoLength(const TVideoOptions& options) {
  if (options.Length) return *options.Length;
  // Fewer than two backgrounds make no round that could be watched for.
  if (BackgroundsShown(options.Package) < 2) return kVideoWithoutRound;
  RoundWatch round;
  // One frame a second is enough here, as the end of the round is taken from the event's own time.
  // The frame callback returns false to stop the run once the round is known or a signal came.
  app::RunFrames(RunOptions(options, 0, kLongestRound, 1000), CreateSaverForm,
                 [&](platform::Millis, const gfx::TBitmap&) { return !round.end && !interrupted; },
                 [&](platform::Millis t, std::string_view e, platform::TraceFields f) { round.Event(t, e, f); });
  // The video begins at Start, so that much is taken off the round: an end at 60000 with a start
  // of 5000 leaves 55000 ms. A start beyond the end still gives one frame.
  return round.end ? std::max<platform::Millis>(*round.end - options.Start, kFrameTime) : kLongestRound;
}

// The progress line on a terminal: share done, frames, estimated time left.
class Progress {
public:
  Progress(std::ostream& out, bool terminal, std::int64_t frames) : out_(out), terminal_(terminal), frames_(frames) {}
  void Frame(std::int64_t done) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // Redraws at most four times a second, but lets the last frame through so that the line ends
    // at 100%.
    if (done < frames_ && now - shown_ < std::chrono::milliseconds(250)) return;
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Assumes the average pace so far continues: 100 of 400 frames in 10 s leaves 30 s.
    const double left = done > 0 ? seconds * double(frames_ - done) / double(done) : 0;
    out_ << "\rsaverpack: " << std::setw(3) << done * 100 / std::max<std::int64_t>(frames_, 1) << "% (" << done << " of "
         << frames_ << " frames), " << std::fixed << std::setprecision(0) << left << " s left  " << std::flush;
  }
  void End() {
    if (terminal_) out_ << "\n";
  }

private:
  std::ostream& out_;
  bool terminal_;
  std::int64_t frames_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_{};
};

}  // namespace

platform::Millis ExportVideo(const TVideoOptions& options, std::ostream& progress, bool terminal) {
  // Comes first so that a signal during the trial run for the length counts as well.
  const InterruptScope interruptible;
  TPackageFile package(options.Package);
  const platform::Millis length = VideoLength(options);
  // Rounds up to whole frames: 1010 ms becomes 41 frames, or 1025 ms.
  const std::int64_t frames = (length + kFrameTime - 1) / kFrameTime;
  const platform::Millis end = options.Start + frames * kFrameTime;

  const TScratchFolder temp("for the music tracks");
  TSoundtrack soundtrack(package, temp.Path());
  // Declared before the writer and so destroyed after it: when the export fails, the writer is
  // gone before the part file is removed.
  PartFile output(options.Output);
  TMp4Writer writer(output.Path(), options.Width, options.Height, kFramesPerSecond, true);
  std::string soundError;  // a track that cannot play ends the export at the next frame
  std::vector<float> sound;
  const std::int64_t skipped = options.Start * kVideoSampleRate / 1000;
  std::int64_t soundSoFar = 0, framesSoFar = 0;
  Progress shown(progress, terminal, frames);

  const auto onEvent = [&](platform::Millis t, std::string_view event, platform::TraceFields fields) {
    try {
      if (event == "track-start") {
        const platform::TraceValue* file = Field(fields, "file");
        const auto* name = file ? std::get_if<std::string>(&file->value) : nullptr;
        soundtrack.Start(t, int(Number(fields, "track")), name ? *name : std::string());
      } else if (event == "track-end") {
        soundtrack.End(t);
      }
    } catch (const std::exception& e) {
      // The error is kept rather than thrown through the saver's event code, and the first one
      // wins because later ones may only follow from it.
      if (soundError.empty()) soundError = e.what();
    }
  };
  const auto onFrame = [&](platform::Millis t, const gfx::TBitmap& screen) {
    if (interrupted) throw EPackError("interrupted: " + options.Output + " was not written");
    if (!soundError.empty()) throw EPackError(soundError);
    writer.AddFrame(screen);
    sound.clear();
    soundtrack.RenderTo(t + kFrameTime, sound);
    // The sound before --start is rendered (a track may begin before it) but not written.
    const std::int64_t total = std::int64_t(sound.size() / 2), drop = std::clamp<std::int64_t>(skipped - soundSoFar, 0, total);
    // With a start of 1000 ms, skipped is 44100. The first call renders up to 1025 ms, which is
    // 45202 sample frames, so 44100 are dropped and 1102 written; from then on drop is 0. The
    // factor 2 is for the two channels.
    writer.AddSound(sound.data() + 2 * drop, std::size_t(total - drop));
    soundSoFar += total;
    shown.Frame(++framesSoFar);
    return true;
  };
  // Frames before --start are not drawn out, but their events (the music) still count.
  app::RunFrames(RunOptions(options, options.Start, end, kFrameTime), CreateSaverForm, onFrame, onEvent);
  shown.End();
  // Catches a signal that came after the last frame callback had looked at the flag.
  if (interrupted) throw EPackError("interrupted: " + options.Output + " was not written");
  writer.Finish();
  // Only after Finish has written the index may the file take its real name.
  output.Keep();
  return framesSoFar * kFrameTime;
}

}  // namespace saverpack
