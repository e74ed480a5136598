/*
 * Renders the music of a run as one unbroken stream of samples. Start and End first bring the
 * stream up to their time with what was playing until then and only afterwards change the source,
 * so calls have to come in order of time. Samples gather in pending_ until RenderTo hands them
 * over and empties it, while rendered_ keeps the count since time zero.
 */
#include "soundtrack.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "backends/media/av_decoders.h"
#include "backends/media/media_devices.h"
#include "backends/media/midi_file.h"
#include "backends/media/midi_synth.h"
#include "saverpack/items.h"
#include "mp4_writer.h"
#include "package/format.h"

namespace saverpack {
namespace {

static_assert(kVideoSampleRate == platform::media::kSampleRate && platform::media::kChannels == 2,
              "the decoders deliver the sound the writer takes");

// Converts the absolute time and rounds down, so rounding errors do not add up over many
// stretches: 25 ms is sample frame 1102 and 50 ms is 2205, which makes stretches of 1102 and 1103.
std::int64_t SampleAt(platform::Millis time) { return time * kVideoSampleRate / 1000; }

// Goes by the extension in any case of letters. A name without a dot is compared whole, because
// npos + 1 is 0.
bool IsMidi(const std::string& file) {
  std::string extension = file.substr(file.find_last_of('.') + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == "mid" || extension == "midi" || extension == "rmi";
}

}  // namespace

// What plays: the synthesizer on a MIDI file's bytes, or a decoder on a wave file.
struct TSoundtrack::Source {
  std::vector<std::uint8_t> midi;
  std::unique_ptr<platform::media::MidiSynth> synth;
  std::unique_ptr<platform::media::AudioDecoder> wave;
  std::string wavePath;

  // The decoder goes first so that the file is no longer in use when it is removed.
  ~Source() {
    wave.reset();
    if (!wavePath.empty()) std::remove(wavePath.c_str());
  }
  void Render(float* out, std::size_t frames) {
    if (synth) {
      synth->Render(out, frames);
      return;
    }
    // Past the end of the wave the decoder gives fewer frames than asked; the rest becomes
    // silence, at two floats a frame.
    const std::size_t got = wave->Read(out, frames);
    std::fill(out + 2 * got, out + 2 * frames, 0.0f);
  }
};

TSoundtrack::TSoundtrack(TPackageFile& package, std::string tempDir)
    : index_(package.Index()), items_(package, index_), tempDir_(std::move(tempDir)) {}

TSoundtrack::~TSoundtrack() = default;

std::vector<std::uint8_t> TSoundtrack::TrackBytes(int n) {
  const format::TItemKeys keys = format::ItemKeys(format::kMusicItem, n);
  std::string problem;
  const TItemSlot slot{&format::kMusicItem, keys.Pointer, keys.Size, keys.Source, true, n};
  const std::optional<std::string> bytes = items_.Read(slot, "", problem);
  if (!bytes) throw EPackError("music track " + std::to_string(n) + ": " + problem);
  return {bytes->begin(), bytes->end()};
}

void TSoundtrack::Start(platform::Millis at, int n, const std::string& file) {
  Advance(at);
  auto source = std::make_unique<Source>();
  try {
    if (IsMidi(file)) {
      source->midi = platform::media::ReadMidi(TrackBytes(n), file).playable;
      source->synth = std::make_unique<platform::media::MidiSynth>(platform::media::SoundFontPath(file), file);
      source->synth->Load(source->midi);
      source->synth->Play();
    } else {
      source->wavePath = tempDir_ + "/track.wav";
      const std::vector<std::uint8_t> bytes = TrackBytes(n);
      std::FILE* out = std::fopen(source->wavePath.c_str(), "wb");
      if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
        throw EPackError("cannot write " + source->wavePath);
      source->wave = std::make_unique<platform::media::AudioDecoder>(source->wavePath, platform::media::Container::Wave);
    }
  } catch (const EPackError&) {
    // These errors already carry their own message; other exceptions get the track number and file
    // name added below.
    throw;
  } catch (const std::exception& e) {
    throw EPackError("music track " + std::to_string(n) + " (" + file + "): " + e.what());
  }
  playing_ = std::move(source);
}

void TSoundtrack::End(platform::Millis at) {
  Advance(at);
  playing_.reset();
}

void TSoundtrack::Advance(platform::Millis time) {
  const std::int64_t frames = SampleAt(time) - rendered_;
  // A time already rendered adds nothing, so several events at the same moment do no harm.
  if (frames <= 0) return;
  const std::size_t start = pending_.size();
  // The new samples start as zeros, which is the silence heard when no track plays.
  pending_.resize(start + 2 * std::size_t(frames), 0.0f);
  if (playing_) playing_->Render(pending_.data() + start, std::size_t(frames));
  rendered_ += frames;
}

void TSoundtrack::RenderTo(platform::Millis time, std::vector<float>& out) {
  Advance(time);
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace saverpack
