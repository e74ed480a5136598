/*
 * Decodes the slideshow's pictures on worker threads and holds on to few of their pixels. SetSlot
 * ties slots to items, DecodeAll creates the workers and queues each distinct item, and
 * StartDecodes submits queued items as far as the limits allow. Finish, run as a job's completion,
 * records the outcome, keeps or recycles the pixels and starts what now fits. KeepOnly later
 * queues the next picture again. Items and counters belong to the main thread; the work on a
 * worker writes to a Result of its own.
 */
#include "saver/bg_pictures.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/application.h"

namespace saver {

// One package item, shared by the slots that name it. The first decode settles decoded, decodes,
// work and failure for good; picture comes and goes with wanted.
struct TBgPictures::Item {
  std::int64_t offset = 0, size = 0;
  std::function<void(base::TMemoryStream&)> copy;
  std::int64_t headerPixels = 0;
  bool decoded = false;  // its first decode has run
  bool decodes = false;  // and succeeded
  support::TDecodeWork work;
  std::string failure;  // why it did not
  bool wanted = false;  // its pixels are to be kept
  bool busy = false;    // queued or decoding
  std::unique_ptr<gfx::TBitmap> picture;
  std::vector<std::function<void()>> waiting;
};

struct TBgPictures::Result {
  gfx::TBitmap picture;
  bool decodes = false;
  support::TDecodeWork work;
  std::string failure;
};

// Pictures whose pixels are no longer wanted, for the next decodes to write into: fresh
// memory for every decode would cost the kernel's time to hand it out, and memory the
// allocator of each worker thread keeps.
class TBgPictures::Spares {
public:
  gfx::TBitmap Take() {
    std::lock_guard lock(mutex_);
    if (pictures_.empty()) return {};
    gfx::TBitmap picture = std::move(pictures_.back());
    pictures_.pop_back();
    bytes_ -= BytesOf(picture);
    return picture;
  }
  void Give(gfx::TBitmap picture) {
    std::lock_guard lock(mutex_);
    // A picture that would push the total past the limit is not stored, and its memory goes with
    // the parameter.
    if (bytes_ + BytesOf(picture) > most_) return;
    bytes_ += BytesOf(picture);
    pictures_.push_back(std::move(picture));
  }
  // Once the start-up decodes are over, one decode at a time needs one.
  void KeepOne() {
    std::lock_guard lock(mutex_);
    if (pictures_.size() > 1) pictures_.resize(1);
    bytes_ = pictures_.empty() ? 0 : BytesOf(pictures_.front());
  }

private:
  static std::int64_t BytesOf(const gfx::TBitmap& picture) {
    return std::int64_t{picture.Width()} * picture.Height() * static_cast<std::int64_t>(sizeof(gfx::Pixel));
  }
  std::mutex mutex_;
  std::vector<gfx::TBitmap> pictures_;
  std::int64_t bytes_ = 0;
  const std::int64_t most_ = kDecodingBytes;
};

TBgPictures::TBgPictures() = default;

TBgPictures::~TBgPictures() {
  // Set before the workers are destroyed, since that joins their threads: a decode that sees the
  // flag can stop early instead of holding up the join.
  cancel_->store(true);
  workers_.reset();
}

void TBgPictures::SetSlot(int slot, std::int64_t offset, std::int64_t size,
                          std::function<void(base::TMemoryStream&)> copy) {
  const auto same = std::find_if(items_.begin(), items_.end(), [&](const std::unique_ptr<Item>& item) {
    return item->offset == offset && item->size == size;
  });
  if (same != items_.end()) {
    slotItem_.at(static_cast<std::size_t>(slot)) = static_cast<int>(same - items_.begin());
    return;
  }
  base::TMemoryStream bytes;
  // Runs before any member changes, so an error thrown here leaves the slots and items as they
  // were.
  copy(bytes);
  auto item = std::make_unique<Item>();
  item->offset = offset;
  item->size = size;
  bytes.SetPosition(0);
  item->headerPixels = support::PicturePixels(bytes);
  item->copy = std::move(copy);
  slotItem_.at(static_cast<std::size_t>(slot)) = static_cast<int>(items_.size());
  items_.push_back(std::move(item));
}

TBgPictures::Item& TBgPictures::ItemOf(int slot) {
  return *items_.at(static_cast<std::size_t>(slotItem_.at(static_cast<std::size_t>(slot))));
}

const TBgPictures::Item& TBgPictures::ItemOf(int slot) const { return const_cast<TBgPictures*>(this)->ItemOf(slot); }

bool TBgPictures::FirstUse(int slot) const {
  const int item = slotItem_.at(static_cast<std::size_t>(slot));
  // Searches only the slots before this one; finding nothing yields the end of that range, which
  // is this slot. With slots on items 0, 1, 0, slot 1 is a first use and slot 2 is not.
  return std::find(slotItem_.begin(), slotItem_.begin() + slot, item) == slotItem_.begin() + slot;
}

std::int64_t TBgPictures::HeaderPixels(int slot) const {
  return ItemOf(slot).headerPixels;
}

support::TDecodeWork TBgPictures::Work(int slot) const {
  return ItemOf(slot).work;
}

const std::string& TBgPictures::Failure(int slot) const { return ItemOf(slot).failure; }

void TBgPictures::SetScanBudget(std::int64_t pixels) { scanBudget_->store(pixels); }

void TBgPictures::DecodeAll(int slots, const support::TJpegOptions& options, int keep, std::function<void()> done) {
  if (!workers_) {
    workers_ = std::make_unique<platform::Workers>(platform::App().Loop(), platform::App().WorkerThreads());
    spares_ = std::make_shared<Spares>();
  }
  options_ = options;
  std::vector<int> distinct;
  for (int slot = 0; slot < slots; ++slot)
    if (FirstUse(slot)) distinct.push_back(slotItem_[static_cast<std::size_t>(slot)]);
  // Marked, and the count below set in full, before anything is queued: without threads Finish
  // runs inside Queue, and would otherwise drop these pixels or report the start-up done too
  // early.
  if (keep < slots) ItemOf(keep).wanted = true;
  startupLeft_ = static_cast<int>(distinct.size());
  startupDone_ = std::move(done);
  if (distinct.empty()) {
    std::exchange(startupDone_, {})();
    return;
  }
  for (int item : distinct) Queue(item);
}

bool TBgPictures::Ready(int slot) const {
  const Item& item = ItemOf(slot);
  // An item that does not decode counts as ready too, or its waiting calls would never run.
  return item.decoded && (!item.decodes || item.picture);
}

void TBgPictures::WhenReady(int slot, std::function<void()> call) {
  if (Ready(slot)) {
    call();
    return;
  }
  ItemOf(slot).waiting.push_back(std::move(call));
}

const gfx::TBitmap& TBgPictures::Picture(int slot) const {
  // Returned by reference, so it must outlive the call. A real picture's reference lasts only
  // until KeepOnly lets go of its pixels.
  static const gfx::TBitmap kNoPicture;
  const Item& item = ItemOf(slot);
  return item.decodes && item.picture ? *item.picture : kNoPicture;
}

void TBgPictures::KeepOnly(int next) {
  const int kept = slotItem_.at(static_cast<std::size_t>(next));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = *items_[i];
    item.wanted = static_cast<int>(i) == kept;
    if (!item.wanted && item.picture) spares_->Give(std::move(*std::exchange(item.picture, nullptr)));
  }
  Item& item = *items_[static_cast<std::size_t>(kept)];
  // An item still queued or decoding needs no second decode: Finish looks at wanted when it ends
  // and keeps the pixels then.
  if (item.decoded && item.decodes && !item.picture && !item.busy) Queue(kept);
}

void TBgPictures::Queue(int item) {
  items_[static_cast<std::size_t>(item)]->busy = true;
  queued_.push_back(item);
  StartDecodes();
}

// A decode's memory is mostly its picture, 4 bytes a pixel; the decoder refuses one that
// would need much more.
void TBgPictures::StartDecodes() {
  const int threads = std::max(workers_->Threads(), 1);
  while (!queued_.empty()) {
    const int item = queued_.front();
    const std::int64_t bytes = items_[static_cast<std::size_t>(item)]->headerPixels * 4;
    // With nothing under way the limits are skipped, so a picture larger than the whole allowance
    // still gets its turn, alone. Otherwise, on eight threads, pictures of 4000 by 3000 count
    // 48,000,000 bytes each: two fit in the 134,217,728 allowed and the third waits, as do smaller
    // ones queued behind it.
    if (decoding_ > 0 && (decoding_ >= threads || decodingBytes_ + bytes > kDecodingBytes)) return;
    // Dequeued and counted before Submit, which without threads runs the completion at once and so
    // comes back into this method through Finish.
    queued_.pop_front();
    ++decoding_;
    decodingBytes_ += bytes;
    auto result = std::make_shared<Result>();
    auto jpeg = std::make_shared<base::TMemoryStream>();
    // The item read before without fault; should the file fail now, the picture does.
    try {
      items_[static_cast<std::size_t>(item)]->copy(*jpeg);
    } catch (const std::exception&) {
      // Drops what was copied before the error, so that no partial picture is decoded.
      jpeg->Clear();
    }
    // Only an item's first decode counts against the scan budget: the later ones repeat it.
    const auto budget = items_[static_cast<std::size_t>(item)]->decoded ? nullptr : scanBudget_;
    // Captures shared pointers and copies but not this, so the worker touches no member directly.
    auto work = [jpeg, options = options_, cancel = cancel_, budget, spares = spares_, result] {
      base::TMemoryStream& in = *jpeg;
      in.SetPosition(0);
      result->picture = spares->Take();
      try {
        support::DecodeToBitmap(in, options, nullptr, result->picture, {&result->work, cancel.get(), budget.get()});
        result->decodes = true;
      } catch (const std::exception& e) {
        result->failure = e.what();
      }
    };
    workers_->Submit(std::move(work), [this, item, bytes, result] {
      // The room is given back before Finish, whose call to StartDecodes may use it for the next
      // item.
      --decoding_;
      decodingBytes_ -= bytes;
      Finish(item, *result);
    });
  }
}

// Bookkeeping first: what the calls run may throw, or start further decodes.
void TBgPictures::Finish(int index, Result& result) {
  Item& item = *items_[static_cast<std::size_t>(index)];
  item.busy = false;
  const bool first = !item.decoded;
  // Later decodes only bring the pixels back; the cost and failure reported for the item stay
  // those of the first.
  if (first) {
    item.decoded = true;
    item.decodes = result.decodes;
    item.work = result.work;
    item.failure = std::move(result.failure);
  }
  // Asked now and not when the decode was queued, as KeepOnly may have chosen another picture
  // meanwhile.
  if (item.wanted && item.decodes)
    item.picture = std::make_unique<gfx::TBitmap>(std::move(result.picture));
  else
    spares_->Give(std::move(result.picture));
  StartDecodes();
  // The list is moved out first, so a call that waits again adds to a new list and not to the one
  // being walked.
  for (auto& call : std::exchange(item.waiting, {})) call();
  // Only first decodes count down, so one repeated for KeepOnly cannot end the start-up early.
  if (first && --startupLeft_ == 0 && startupDone_) {
    spares_->KeepOne();
    std::exchange(startupDone_, {})();
  }
}

}  // namespace saver
