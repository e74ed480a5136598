/*
 * Prints what a built saver holds, working inwards from its index. PrintInfo reads the index,
 * follows its data pointer to the settings text, and hands both to ListItems and ListTransitions.
 * The findings come last and do not depend on that pointer, so a damaged package still gets its
 * list of problems.
 */
#include "info.h"

#include <iomanip>
#include <vector>

#include "base/intconv.h"
#include "check.h"
#include "effects/bgeffect/bgeffect.h"
#include "slideshow_time.h"
#include "items.h"
#include "package/format.h"
#include "package_file.h"
#include "text.h"

namespace saverpack {
namespace {

void ListItems(const base::TStringList& index, const base::TStringList& settings, std::ostream& out) {
  out << "items:\n";
  std::vector<std::string> countProblems;  // findings of the check
  // The problem list keeps a bad count from throwing, so the listing goes on with that count as 0.
  for (const TItemSlot& slot : ItemSlots(settings, &countProblems)) {
    // The settings may give room for an item the index does not hold; such a slot is left out.
    if (index.IndexOfName(slot.PointerKey) < 0) continue;
    out << "  " << std::left << std::setw(18) << slot.PointerKey << std::right << std::setw(10)
        << Printable(index.Values(slot.PointerKey)) << std::setw(10) << Printable(index.Values(slot.SizeKey)) << "  "
        << Printable(settings.Values(slot.SourceKey)) << "\n";
  }
}

void ListTransitions(const base::TStringList& settings, const TItemSource& items, TScreenSize screen,
                     std::ostream& out) {
  const std::vector<TBackgroundShow> shows = BackgroundShows(settings, items);
  if (shows.empty()) return;
  out << "transitions at " << screen.Width << "x" << screen.Height << ":\n";
  for (std::size_t n = 0; n < shows.size(); ++n) {
    const TBackgroundShow& show = shows[n];
    // Settings count transitions from 0 and the table from 1: a value of 0 looks up type 1.
    const effects::TTransitionInfo* transition = effects::FindTransition(show.Transition + 1);
    out << "  background " << n << ": " << show.Transition << " " << (transition ? transition->Name : "(none)");
    const int steps = TransitionSteps(show, screen);
    // Reaching the counting limit is taken as a transition without an end, so no duration is
    // worked out for it.
    if (steps == kMaxCountedSteps)
      out << ", never ends\n";
    else
      out << ", " << steps << " steps of " << show.Speed << " ms: " << DurationText(TransitionMillis(show, screen))
          << ", then held " << DurationText(show.DisplayTime) << "\n";
  }
}

}  // namespace

int PrintInfo(const std::string& path, TScreenSize screen, std::ostream& out) {
  TPackageFile file(path);
  const base::TStringList index = file.Index();
  base::TStringList settings;
  out << path << ": " << file.Size() << " bytes\n";
  std::int32_t dataPointer = 0;
  // The pointer must be a number inside the file before text is read there. Otherwise the
  // settings, items and transitions are skipped.
  if (base::TryStrToInt(index.Values(format::kDataPointerKey), dataPointer) && dataPointer >= 0 && dataPointer < file.Size()) {
    settings.SetText(file.TextAt(dataPointer, kMaxSettingsBytes));
    out << "settings at " << dataPointer << ":\n";
    for (const package::TSettingKey* key : kKeySettings)
      out << "  " << key->Name << "=" << Printable(settings.Values(key->Name)) << "\n";
    ListItems(index, settings, out);
    ListTransitions(settings, TPackageItems(file, index), screen, out);
  }
  out << "findings:\n";
  return PrintFindings(CheckPackage(path), path, out);
}

}  // namespace saverpack
