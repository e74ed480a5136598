#pragma once
// The item half of saverpack check: the files the saver reads, its pictures decoded as it
// decodes them, the logo boxes, the index, and the saver's file name.
#include <optional>
#include <string>
#include <vector>

#include "base/stringlist.h"
#include "check.h"
#include "check_keys.h"

namespace saverpack {

// Whether the saver's decoder reads the JPEG bytes, on every kind of display.
bool EngineDecodes(const std::string& bytes);

void CheckItems(const base::TStringList& settings, const TSettingsText& text, const TItemSource& items,
                std::vector<TFinding>& findings);
void CheckLogoBoxes(const TSettingsText& text, std::vector<TFinding>& findings);
// Only for a media folder: a built saver's index is already in place.
void CheckIndexFits(const base::TStringList& settings, const std::string& mediaDir, std::vector<TFinding>& findings);

}  // namespace saverpack
