/*
 * Builds a MIDI tune and an uncompressed AVI clip in memory by appending bytes to a buffer. MIDI
 * stores its numbers high byte first and AVI low byte first, so the two makers use different
 * number writers, which must not be mixed. Both formats put a length ahead of the data: the tune's
 * track is built apart and then measured, while AVI chunks reserve the field and fill it in
 * afterwards.
 */
#include "demo_media.h"

#include <cmath>
#include <string_view>

namespace saverpack {
namespace {

void Put(Bytes& out, std::string_view fourcc) {
  for (char c : fourcc) out.push_back(std::uint8_t(c));
}
void Put16(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutBig(Bytes& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}
// Writes seven bits a byte, highest group first, with the top bit set on each byte but the last.
// 200 becomes 0x81 0x48, and 0 still takes one byte.
void PutVarLen(Bytes& out, std::uint32_t v) {
  Bytes groups = {std::uint8_t(v & 0x7F)};
  while (v >>= 7) groups.insert(groups.begin(), std::uint8_t(0x80 | (v & 0x7F)));
  out.insert(out.end(), groups.begin(), groups.end());
}

// A RIFF chunk or list: its header, then what the writer puts, with the size filled in after.
template <typename Body>
void Chunk(Bytes& out, std::string_view id, Body body, std::string_view listType = {}) {
  Put(out, id);
  // Kept as an index because the body grows the vector, which may move its storage.
  std::size_t sizeAt = out.size();
  Put32(out, 0);
  Put(out, listType);
  body();
  // Counts the list type and the body but not the id or the size field itself.
  std::uint32_t size = std::uint32_t(out.size() - sizeAt - 4);
  for (int i = 0; i < 4; ++i) out[sizeAt + std::size_t(i)] = std::uint8_t(size >> (8 * i));
  // Chunks start at even positions; the filler byte is not part of the size written above.
  if (size % 2) out.push_back(0);
}

// Bottom-up BGR rows, as uncompressed AVI frames are stored.
Bytes Frame(int width, int height, int index, int frames) {
  const double t = double(index) / frames;
  // The ball crosses from 0.2 to 0.8 of the width. The absolute sine gives two hops in the clip,
  // each rising from 0.8 of the height up to 0.2.
  const double ballX = width * (0.2 + 0.6 * t),
               ballY = height * (0.8 - 0.6 * std::fabs(std::sin(t * 6.2832)));
  Bytes pixels;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      bool ball = std::hypot(x - ballX, y - ballY) < height * 0.15;
      pixels.push_back(ball ? 40 : std::uint8_t(120 + 100 * t));           // blue
      pixels.push_back(ball ? 220 : std::uint8_t(60 + y * 100 / height));  // green
      pixels.push_back(ball ? 250 : std::uint8_t(200 - x * 120 / width));  // red
    }
  return pixels;
}

}  // namespace

Bytes MakeTune(const std::vector<int>& notes, int instrument) {
  constexpr int kTicksPerQuarter = 96, kEighth = kTicksPerQuarter / 2;
  Bytes track;
  PutVarLen(track, 0);
  track.insert(track.end(), {0xFF, 0x51, 0x03});
  PutBig(track, 500000, 3);  // microseconds a quarter note: 120 beats a minute
  PutVarLen(track, 0);
  // Data bytes must stay below 128, since a set top bit marks a status byte; hence the mask here
  // and on the notes.
  track.insert(track.end(), {0xC0, std::uint8_t(instrument & 0x7F)});
  for (int note : notes) {
    PutVarLen(track, 0);
    track.insert(track.end(), {0x90, std::uint8_t(note & 0x7F), 96});
    // Each event is preceded by its delay in ticks. 48 ticks are half a quarter note, or 0.25
    // seconds at this tempo, so 16 notes last 4 seconds.
    PutVarLen(track, kEighth);
    track.insert(track.end(), {0x80, std::uint8_t(note & 0x7F), 0});
  }
  PutVarLen(track, 0);
  // The end-of-track event is required and counts towards the track length.
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  Bytes file;
  Put(file, "MThd");
  // The header's length: three fields of two bytes each follow.
  PutBig(file, 6, 4);
  PutBig(file, 0, 2);  // one track
  PutBig(file, 1, 2);
  PutBig(file, kTicksPerQuarter, 2);
  Put(file, "MTrk");
  PutBig(file, std::uint32_t(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// Needs a framesPerSecond above zero, as it divides by it. The index must be written after the
// frames, because their offsets are collected while they are stored.
Bytes MakeClip(int width, int height, int frames, int framesPerSecond) {
  const std::uint32_t frameBytes =
      std::uint32_t(width * height * 3);  // widths of 4n need no padding
  Bytes out;
  std::vector<std::uint32_t> offsets;
  Chunk(
      out, "RIFF",
      [&] {
        Chunk(
            out, "LIST",
            [&] {
              Chunk(out, "avih", [&] {
                for (std::uint32_t v :
                     {std::uint32_t(1000000 / framesPerSecond), frameBytes * framesPerSecond, 0u,
                      0x10u /* has index */, std::uint32_t(frames), 0u, 1u, frameBytes,
                      std::uint32_t(width), std::uint32_t(height), 0u, 0u, 0u, 0u})
                  Put32(out, v);
              });
              Chunk(
                  out, "LIST",
                  [&] {
                    Chunk(out, "strh", [&] {
                      Put(out, "vids");
                      Put(out, "DIB ");
                      // The 1 and the frame rate after it are scale and rate; their quotient is
                      // the frames per second.
                      for (std::uint32_t v : {0u, 0u, 0u, 1u, std::uint32_t(framesPerSecond), 0u,
                                              std::uint32_t(frames), frameBytes, 0xFFFFFFFFu, 0u})
                        Put32(out, v);
                      for (int v : {0, 0, width, height}) Put16(out, std::uint32_t(v));
                    });
                    Chunk(out, "strf", [&] {
                      // A positive height declares the rows bottom-up, which is the order Frame
                      // produces.
                      for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)})
                        Put32(out, v);
                      Put16(out, 1);
                      Put16(out, 24);
                      for (std::uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) Put32(out, v);
                    });
                  },
                  "strl");
            },
            "hdrl");
        std::size_t movi = 0;
        Chunk(
            out, "LIST",
            [&] {
              // Chunk has just written the four letters "movi", so this is where they start. Index
              // offsets count from there: the first frame is at 4, and with frames of 20736 bytes
              // the second is at 4 + 8 + 20736 = 20748.
              movi = out.size() - 4;
              for (int i = 0; i < frames; ++i) {
                offsets.push_back(std::uint32_t(out.size() - movi));
                Bytes pixels = Frame(width, height, i, frames);
                Chunk(out, "00db", [&] { out.insert(out.end(), pixels.begin(), pixels.end()); });
              }
            },
            "movi");
        Chunk(out, "idx1", [&] {
          for (std::uint32_t offset : offsets) {
            Put(out, "00db");
            Put32(out, 0x10);  // key frame
            Put32(out, offset);
            Put32(out, frameBytes);
          }
        });
      },
      "AVI ");
  return out;
}

}  // namespace saverpack
