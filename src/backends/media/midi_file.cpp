/*
 * Parses a MIDI file's bytes once, for its playing time and a trimmed copy to hand to the
 * synthesizer. ReadMidi takes the header, then gives each track chunk to ReadTrack, which adds up
 * ticks and records tempo changes in one map shared by the tracks. The largest end tick is then
 * turned into time through that map. Byte reads and skips go through Reader, whose bounds check
 * turns truncated data into EMCIDeviceError.
 */
#include "backends/media/midi_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "base/exceptions.h"
#include "platform/media.h"

namespace platform::media {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds a quarter note

// A cursor over bytes it does not own; the data and the file name must outlive it. pos_ never
// passes size_, which the subtractions in Tag and Need rely on.
class Reader {
public:
  Reader(const std::uint8_t* data, std::size_t size, const std::string& fileName)
      : data_(data), size_(size), fileName_(fileName) {}

  bool AtEnd() const { return pos_ >= size_; }
  std::size_t Position() const { return pos_; }

  std::uint8_t Byte() {
    Need(1);
    return data_[pos_++];
  }
  std::uint32_t Big(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
    return value;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  std::uint32_t Quantity() {
    // The high bit of a byte says another follows. Bytes 81 48 (hex) give 1, then 1 * 128 + 72 =
    // 200.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return value;
    }
    Damaged("a variable-length number runs past four bytes");
  }
  void Skip(std::size_t count) {
    Need(count);
    pos_ += count;
  }
  bool Tag(const char* tag) {
    // On a mismatch the position stays put, so the caller can still step over the four bytes
    // itself.
    if (size_ - pos_ < 4 || std::memcmp(data_ + pos_, tag, 4) != 0) return false;
    pos_ += 4;
    return true;
  }
  // A reader over the next count bytes.
  Reader Chunk(std::size_t count) {
    Need(count);
    Reader chunk(data_ + pos_, count, fileName_);
    pos_ += count;
    return chunk;
  }

  [[noreturn]] void Damaged(const std::string& why) const {
    throw base::EMCIDeviceError("Cannot open " + fileName_ + ": damaged MIDI file (" + why + ")");
  }
  [[noreturn]] void Refused(const std::string& why) const {
    throw base::EMCIDeviceError("Cannot open " + fileName_ + ": the MIDI file has " + why +
                                ", more than the synthesizer plays in time");
  }

private:
  void Need(std::size_t count) const {
    // Compared with what is left rather than as pos_ + count, which could overflow for a huge
    // count.
    if (count > size_ - pos_) Damaged("it ends inside a chunk");
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const std::string& fileName_;
};

using TempoMap = std::map<std::uint64_t, std::uint32_t>;  // tick -> microseconds a quarter note

// The synthesizer handles every event due in a block of samples before it renders the block,
// and stopping the sound waits for the block: a file of millions of events at one moment would
// hold the program for seconds. These limits keep any block well under a second.
constexpr std::uint32_t kMaxNotes = 1 << 16;
constexpr std::uint32_t kMaxEvents = 1 << 19;

// One instance counts across all tracks of a file, so the limits hold for the file and not for
// each track.
struct EventCount {
  std::uint32_t notes = 0, events = 0;

  void Add(const Reader& track, bool noteOn) {
    if (++events > kMaxEvents) track.Refused("more than " + std::to_string(kMaxEvents) + " events");
    if (noteOn && ++notes > kMaxNotes) track.Refused("more than " + std::to_string(kMaxNotes) + " notes");
  }
};

// Walks one track's events; returns the tick of its last event and adds its tempo changes.
std::uint64_t ReadTrack(Reader track, TempoMap& tempos, EventCount& count) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  while (!track.AtEnd()) {
    tick += track.Quantity();
    std::uint8_t status = track.Byte();
    if (status == 0xFF) {
      const std::uint8_t type = track.Byte();
      const std::uint32_t length = track.Quantity();
      // The end-of-track event ends the track here, even if bytes remain in its chunk.
      if (type == 0x2F) return tick;
      if (type == 0x51 && length == 3) {
        const std::uint32_t tempo = track.Big(3);
        // A zero tempo is ignored, as it would make the following ticks take no time. When two
        // changes fall on one tick, the one read last wins.
        if (tempo > 0) tempos[tick] = tempo;
      } else {
        track.Skip(length);
      }
      running = 0;
    } else if (status == 0xF0 || status == 0xF7) {
      track.Skip(track.Quantity());
      running = 0;
    } else if (status >= 0xF0) {
      track.Damaged("a system message inside a track");
    } else {
      // A channel message, its status byte left out when it repeats the last one.
      if (status < 0x80) {
        if (!running) track.Damaged("a data byte without a status");
        // In 90 3C 40 00 3C 00 (hex), 00 is the next delta time and 3C is below 80, so the status
        // is 90 again and 3C its first data byte.
        status = running;  // the byte read was the first data byte
      } else {
        running = status;
        track.Skip(1);  // the first data byte
      }
      // Program change (C0 to CF) and channel pressure (D0 to DF) carry one data byte, which is
      // already consumed by now.
      const bool oneDataByte = status >= 0xC0 && status < 0xE0;
      const std::uint8_t second = oneDataByte ? 0 : track.Byte();
      // A note-on with velocity zero is a note-off, so it counts as an event but not as a note.
      count.Add(track, (status & 0xF0) == 0x90 && second > 0);
    }
  }
  return tick;
}

double TicksToMicroseconds(std::uint64_t endTick, std::uint32_t division, const TempoMap& tempos) {
  // With the top bit set, the high byte is the negated frame rate and the low byte the ticks in a
  // frame. E728 (hex) is 25 frames of 40 ticks, 1000 ticks a second, so tick 3000 is at 3 seconds.
  if (division & 0x8000) {
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = static_cast<int>(division & 0xFF);
    return double(endTick) * 1e6 / (double(framesPerSecond) * double(ticksPerFrame));
  }
  double micros = 0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = kDefaultTempo;
  // Adds up the stretches between changes, each at the tempo before it. With division 480, a
  // change to 250000 at tick 960 and the end at 1920, that is 1000000 + 500000 = 1.5 seconds.
  for (const auto& [changeTick, newTempo] : tempos) {
    if (changeTick >= endTick) break;
    micros += double(changeTick - tick) * tempo / division;
    tick = changeTick;
    tempo = newTempo;
  }
  return micros + double(endTick - tick) * tempo / division;
}

}  // namespace

MidiClip ReadMidi(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  Reader file(bytes.data(), bytes.size(), fileName);
  if (!file.Tag("MThd"))
    throw base::EMCIDeviceError("Cannot open " + fileName + ": not a MIDI file");
  // Reading the header through its own chunk leaves the file just past its declared length, so a
  // header longer than six bytes is still stepped over whole.
  Reader header = file.Chunk(file.Big(4));
  header.Big(2);  // the format: every kind is timed alike
  const std::uint32_t trackCount = header.Big(2);
  const std::uint32_t division = header.Big(2);
  if ((division & 0x8000)
          ? (division & 0xFF) == 0 || (-static_cast<std::int8_t>(division >> 8)) <= 0
          : division == 0)
    header.Damaged("the time division is zero");

  MidiClip clip;
  clip.playable.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(file.Position()));
  TempoMap tempos;
  EventCount count;
  std::uint64_t endTick = 0;
  std::uint32_t tracksRead = 0;
  while (!file.AtEnd() && tracksRead < trackCount) {
    const std::size_t start = file.Position();
    const bool isTrack = file.Tag("MTrk");
    if (!isTrack) file.Skip(4);
    // Chunk moves the file past the declared length at once, so the next chunk is found wherever
    // ReadTrack stops.
    Reader chunk = file.Chunk(file.Big(4));
    if (!isTrack) continue;
    // Tracks are timed as running together, so the longest one sets the end.
    endTick = std::max(endTick, ReadTrack(chunk, tempos, count));
    ++tracksRead;
    clip.playable.insert(clip.playable.end(), bytes.begin() + std::ptrdiff_t(start),
                         bytes.begin() + std::ptrdiff_t(file.Position()));
  }
  if (tracksRead == 0) file.Damaged("it has no track");
  // The track count sits at bytes 10 and 11, after the tag (4), the length (4) and the format (2).
  // The header reads above have already ensured that these bytes exist.
  clip.playable[10] = std::uint8_t(tracksRead >> 8);
  clip.playable[11] = std::uint8_t(tracksRead);
  clip.length = static_cast<Millis>(
      std::min(TicksToMicroseconds(endTick, division, tempos) / 1000.0, double(kLongestClip)));
  return clip;
}

Millis MidiLength(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  return ReadMidi(bytes, fileName).length;
}

std::vector<std::uint8_t> ReadClipFile(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw base::EMCIDeviceError("Cannot open " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  // A read of zero bytes ends the loop, so an empty file gives an empty vector.
  std::uint8_t chunk[16384];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get())) bytes.insert(bytes.end(), chunk, chunk + got);
  return bytes;
}

}  // namespace platform::media
