// The slideshow's picture store on real worker threads: the start-up decode reports back
// through the main loop, slots naming one item share it, and a picture let go is decoded again
// ahead of its turn with the same pixels.
#include "saver/bg_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "helpers/headless_app.h"
#include "helpers/jpeg_writer.h"
#include "helpers/plain_loop.h"
#include "support/JpgImg/decoder.h"

namespace {

using testhelpers::Bytes;

// The store and the reference decode share these options, so their pixels can be compared exactly.
const support::TJpegOptions kTrueColour{support::TNumOfColors::TrueColor, support::TDCTMethod::FastInteg,
                                        support::TDither::None, true, false, true, true};

// Gives the expected pixels by decoding directly on the calling thread. JPEG is lossy, so the
// bitmap that was encoded would not serve for an exact comparison.
gfx::TBitmap Decoded(const Bytes& jpeg) {
  base::TMemoryStream in = testhelpers::MemoryStreamOf(jpeg);
  gfx::TBitmap picture;
  support::DecodeToBitmap(in, kTrueColour, nullptr, picture);
  return picture;
}

// The sizes are compared first because std::equal reads as many pixels from b as a has.
bool SamePixels(const gfx::TBitmap& a, const gfx::TBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + std::size_t(a.Width()) * a.Height(), b.Bits());
}

struct Store : testing::Test {
  // The application takes ownership through the unique_ptr; this plain pointer only lets the tests
  // turn the loop. It must stay declared before the application, which is initialised from it.
  platform::PlainLoop* loop = new platform::PlainLoop();
  platform::HeadlessApplication app{std::unique_ptr<platform::MainLoop>(loop)};
  saver::TBgPictures pictures;
  std::vector<Bytes> items = {testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(40, 30, 1)),
                              testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(24, 16, 2)),
                              Bytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}};
  int copies = 0;

  // Slots 0 to 3 show items 0, 1, 0 and 2.
  void SetSlots() {
    const int itemOf[] = {0, 1, 0, 2};
    for (int slot = 0; slot < 4; ++slot) {
      // The reader keeps a reference to this element and is called again for the decode, so the
      // vector must not be resized after the slots are set.
      const Bytes& bytes = items[static_cast<std::size_t>(itemOf[slot])];
      pictures.SetSlot(slot, itemOf[slot], static_cast<std::int64_t>(bytes.size()), [this, &bytes](base::TMemoryStream& s) {
        ++copies;
        s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      });
    }
  }
};

TEST_F(Store, DecodesEachItemOnceOnTheWorkersAndAgainAheadOfItsTurn) {
  SetSlots();
  EXPECT_EQ(copies, 3) << "each item is read once when its first slot is set";
  for (int slot : {0, 1, 3}) EXPECT_TRUE(pictures.FirstUse(slot)) << slot;
  EXPECT_FALSE(pictures.FirstUse(2)) << "slot 2 shares item 0";
  // Slot 2 answers for item 0, which has 40 x 30 = 1200 pixels; item 2 has no JPEG header to read,
  // hence the 0 for slot 3.
  EXPECT_EQ(pictures.HeaderPixels(2), 1200);
  EXPECT_EQ(pictures.HeaderPixels(3), 0);

  bool done = false;
  pictures.DecodeAll(4, kTrueColour, 0, [&] { done = true; });
  // Holds however fast the workers are, since the callback waits for the loop to be turned by
  // RunUntil.
  EXPECT_FALSE(done) << "the decodes run on the workers; the main loop reports their end";
  ASSERT_TRUE(loop->RunUntil([&] { return done; }, 30000));
  // Three reads for the slots and three for the decodes: item 0 is decoded once although two slots
  // show it.
  EXPECT_EQ(copies, 6) << "and read again for their decode";

  EXPECT_TRUE(SamePixels(pictures.Picture(0), Decoded(items[0])));
  EXPECT_TRUE(SamePixels(pictures.Picture(2), Decoded(items[0])));
  EXPECT_FALSE(pictures.Ready(1)) << "only the kept slot holds pixels";
  EXPECT_TRUE(pictures.Ready(3)) << "a picture that does not decode is known to be empty";
  EXPECT_TRUE(pictures.Picture(3).Empty());
  EXPECT_EQ(pictures.Work(2).Pixels, 1200);

  // Slot 1 was decoded at the start but its pixels were not held, so it has to be decoded anew
  // before it is ready.
  pictures.KeepOnly(1);
  EXPECT_FALSE(pictures.Ready(0)) << "the picture let go";
  bool ready = false;
  pictures.WhenReady(1, [&] { ready = true; });
  ASSERT_TRUE(loop->RunUntil([&] { return ready; }, 30000));
  EXPECT_TRUE(SamePixels(pictures.Picture(1), Decoded(items[1])));
}

// The first decode of a progressive picture (10 scans) with room for 3 of them stops as the
// fourth scan's header is read; a later decode of it is not counted.
TEST_F(Store, AFirstDecodeStopsAtTheScanThatPassesTheBudget) {
  testhelpers::JpegOptions options;
  options.progressive = true;
  const Bytes progressive = testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(40, 30, 3), options);
  pictures.SetSlot(0, 0, static_cast<std::int64_t>(progressive.size()),
                   [&](base::TMemoryStream& s) { s.Write(progressive.data(), static_cast<std::int64_t>(progressive.size())); });
  // Set before the decode starts. Each scan passes over 1200 pixels, so three use up the 3600 and
  // a fourth would make 4800.
  pictures.SetScanBudget(3 * 1200);
  bool done = false;
  pictures.DecodeAll(1, kTrueColour, 0, [&] { done = true; });
  ASSERT_TRUE(loop->RunUntil([&] { return done; }, 30000));
  // The scan that passes the budget is counted as well, hence 4 and not 3.
  EXPECT_EQ(pictures.Work(0).Scans, 4);
  EXPECT_EQ(pictures.Failure(0), "Picture scans pass the decoding budget");
  // The three scans that fitted leave no partial picture behind.
  EXPECT_TRUE(pictures.Picture(0).Empty());
}

}  // namespace
