#pragma once
// The slideshow's pictures. Each package item stays compressed in the package and is decoded on
// worker threads: once at the start, which tells what every slot shows and what decoding the
// package costs, and again ahead of its turn, so that only the next picture holds pixels.
// Slots whose index entries name the same item share it: it is decoded once for all of them.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "gfx/bitmap.h"
#include "package/format.h"
#include "platform/workers.h"
#include "support/JpgImg/decoder.h"
#include "support/JpgImg/jpgoptions.h"

namespace saver {

class TBgPictures {
public:
  static constexpr int kSlots = package::format::kMaxBackgrounds;
  // Decodes under way together hold at most about this much (at least one runs), and so do the
  // pictures kept for decodes to write into.
  static constexpr std::int64_t kDecodingBytes = std::int64_t{128} << 20;

  TBgPictures();
  // Cancels the decodes under way and waits for them.
  ~TBgPictures();
  TBgPictures(const TBgPictures&) = delete;
  TBgPictures& operator=(const TBgPictures&) = delete;

  // Slot n shows the item at offset with size bytes. copy appends the item's bytes to a
  // stream: at once (its errors go to the caller) for an item that no earlier slot names, and
  // again, on the main thread, before each of its decodes.
  void SetSlot(int slot, std::int64_t offset, std::int64_t size, std::function<void(base::TMemoryStream&)> copy);
  // Whether slot n is the first to name its item: the item's decode is counted there.
  bool FirstUse(int slot) const;
  // The pixels the item's header gives (0 when it does not read).
  std::int64_t HeaderPixels(int slot) const;

  // The pixels the items' first decodes may pass over together in their scans (a progressive
  // picture's scans each pass over it again): a decode stops at the scan that passes it. No
  // budget until one is set.
  void SetScanBudget(std::int64_t pixels);

  // Decodes the items of slots 0 to slots - 1 with the options, keeping the pixels of slot
  // keep, then runs done on the main thread: at once, inside this call, when no decode is
  // left outstanding (as in deterministic runs, where the decodes run inline).
  void DecodeAll(int slots, const support::TJpegOptions& options, int keep, std::function<void()> done);
  // What the first decode of the slot's item cost, whatever its outcome, and why it failed
  // (empty when it did not).
  support::TDecodeWork Work(int slot) const;
  const std::string& Failure(int slot) const;

  // Whether the slot's picture is there. WhenReady runs call on the main thread once it is
  // (at once when it is already).
  bool Ready(int slot) const;
  void WhenReady(int slot, std::function<void()> call);
  // The slot's picture, empty when its item does not decode. Only while the slot is ready.
  const gfx::TBitmap& Picture(int slot) const;
  // Keeps (or decodes again) the picture of slot next and lets go of every other's pixels.
  void KeepOnly(int next);

private:
  struct Item;
  struct Result;
  class Spares;
  Item& ItemOf(int slot);
  const Item& ItemOf(int slot) const;
  void Queue(int item);
  void StartDecodes();
  void Finish(int item, Result& result);

  std::vector<std::unique_ptr<Item>> items_;
  std::array<int, kSlots> slotItem_{};
  support::TJpegOptions options_;
  std::deque<int> queued_;
  int decoding_ = 0;
  std::int64_t decodingBytes_ = 0;
  int startupLeft_ = 0;
  std::function<void()> startupDone_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<std::int64_t>> scanBudget_ = std::make_shared<std::atomic<std::int64_t>>(INT64_MAX);
  std::shared_ptr<Spares> spares_;
  std::unique_ptr<platform::Workers> workers_;
};

}  // namespace saver
