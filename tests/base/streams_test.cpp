/*
 * Exercises copying, seeking and reading on in-memory streams filled from literal text. Bytes
 * builds a stream and Text reads its whole memory regardless of position, so the tests place the
 * position themselves before they copy or read.
 */
#include "base/streams.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"

namespace {

base::TMemoryStream Bytes(std::string_view text) {
  base::TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  return s;
}

std::string Text(base::TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

TEST(TStream, CopyFromCopiesCountBytesFromThePosition) {
  auto source = Bytes("0123456789");
  source.SetPosition(3);
  base::TMemoryStream dest;
  EXPECT_EQ(dest.CopyFrom(source, 4), 4);
  EXPECT_EQ(Text(dest), "3456");
  EXPECT_EQ(source.Position(), 7);
}

TEST(TStream, CopyFromWithCountZeroCopiesTheWholeSourceFromItsStart) {
  auto source = Bytes("0123456789");
  source.SetPosition(8);
  base::TMemoryStream dest;
  EXPECT_EQ(dest.CopyFrom(source, 0), 10);
  EXPECT_EQ(Text(dest), "0123456789");
}

TEST(TStream, CopyFromBeyondTheEndOrNegativeRaisesReadErrorBeforeCopying) {
  struct Case {
    // Position plus count may not pass the ten bytes: 8 + 3 and 0 + 11 both end at 11, one too
    // far.
    std::int64_t position, count;
  } cases[] = {{8, 3}, {0, 11}, {0, -1}, {20, 1}, {0, INT64_MAX}};
  for (const auto& c : cases) {
    auto source = Bytes("0123456789");
    source.SetPosition(c.position);
    base::TMemoryStream dest;
    try {
      dest.CopyFrom(source, c.count);
      ADD_FAILURE() << c.position << "+" << c.count;
    } catch (const base::EReadError& e) {
      EXPECT_EQ(e.Message(), "Stream read error");
    }
    // An empty destination shows that the range is checked before the first byte moves, not found
    // out half-way.
    EXPECT_EQ(dest.Size(), 0) << c.position << "+" << c.count;
  }
}

TEST(TStream, ReadBufferShortRaisesReadError) {
  auto s = Bytes("abc");
  s.SetPosition(0);
  char buf[4];
  EXPECT_THROW(s.ReadBuffer(buf, 4), base::EReadError);
}

TEST(TMemoryStream, SeekClampsAtZeroAndReadStopsAtTheEnd) {
  auto s = Bytes("abc");
  EXPECT_EQ(s.Seek(-10, base::TSeekOrigin::soCurrent), 0);
  // One back from the end of three bytes is position 2, so the read of four below delivers just
  // 'c'.
  EXPECT_EQ(s.Seek(-1, base::TSeekOrigin::soEnd), 2);
  char buf[4] = {};
  EXPECT_EQ(s.Read(buf, 4), 1);
  EXPECT_EQ(buf[0], 'c');
  // A position past the end is accepted; reading there returns 0 instead of raising.
  s.SetPosition(10);
  EXPECT_EQ(s.Read(buf, 4), 0);
}

}  // namespace
