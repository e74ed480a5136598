#include "check_items.h"

#include <algorithm>
#include <cctype>

#include "base/intconv.h"
#include "base/streams.h"
#include "build.h"
#include "package/settings_keys.h"
#include "package/savername.h"
#include "package_file.h"
#include "support/JpgImg/jpgimg.h"
#include "text.h"

namespace saverpack {
namespace {

namespace keys = package::keys;

// The dialog shows its information picture in a fixed frame of this size.
constexpr int kConfigPictureWidth = 311, kConfigPictureHeight = 69;
// The smallest screen in common use; logos are laid out in pixels, whatever the screen.
constexpr int kSmallScreenWidth = 1024, kSmallScreenHeight = 768;
// The saver refuses logos whose boxes together cover more than the screen, or than this.
constexpr long long kAllBoxesPixels = 1024LL * 1024LL;

const char* const kPictureHint = "save it as an 8-bit baseline or progressive JPEG in RGB or grey "
                                 "(saverpack new converts pictures)";

bool IsPicture(const TItemSlot& slot) {
  return slot.Kind != &format::kMusicItem && slot.Kind != &format::kVideoItem;
}

// Decodes as the saver does: with its options for 256-colour displays and for true colour.
std::string DecodeProblem(const std::string& bytes, int& width, int& height) {
  try {
    for (const support::TNumOfColors colours : {support::TNumOfColors::_256, support::TNumOfColors::TrueColor}) {
      support::TJPEGImage image(nullptr);
      image.SetDCTMethod(support::TDCTMethod::FastInteg);
      image.SetDither(support::TDither::None);
      image.SetFastProcessing(true);
      image.SetNoSmooth(true);
      image.SetOnePass(true);
      image.SetNumOfColors(colours);
      base::TMemoryStream stream;
      stream.Write(bytes.data(), std::int64_t(bytes.size()));
      image.LoadFromStream(&stream);
      width = image.Picture.Bitmap.Width();
      height = image.Picture.Bitmap.Height();
      if (width <= 0 || height <= 0) return "it decodes to an empty picture";
    }
  } catch (const std::exception& e) {
    return std::string("the saver cannot decode it: ") + e.what();
  }
  return "";
}

int IntOr0(const TSettingsText& text, const package::TSettingKey& key, int number = 0) {
  const TSettingLine* line = text.Find(package::NumberedKey(key, number));
  std::int32_t value = 0;
  return line && base::TryStrToInt(line->Value, value) ? value : 0;
}

void CheckPicture(const TItemSlot& slot, const std::string& bytes, std::vector<TFinding>& findings) {
  int width = 0, height = 0;
  const std::string problem = DecodeProblem(bytes, width, height);
  if (!problem.empty()) {
    findings.push_back({TFinding::flError, 0, slot.SourceKey, problem, kPictureHint});
  } else if (slot.Kind == &format::kConfigItem && (width != kConfigPictureWidth || height != kConfigPictureHeight)) {
    findings.push_back({TFinding::flWarning, 0, slot.SourceKey,
                        "the information picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            ": the dialog shows it stretched to 311 x 69",
                        "make it 311 x 69 pixels"});
  }
}

void CheckTrackName(const TItemSlot& slot, const std::string& name, std::vector<TFinding>& findings) {
  if (slot.Kind != &format::kMusicItem) return;
  const std::string extension = Lower(name.size() >= 3 ? name.substr(name.size() - 3) : name);
  if (extension == "mid" || extension == "rmi" || extension == "wav") return;
  findings.push_back({TFinding::flError, 0, slot.SourceKey,
                      "the saver chooses the player by the name's last three characters, '" + Printable(extension) +
                          "', and has none for them",
                      "a MIDI file ending in .mid or .rmi, or a wave file ending in .wav"});
}

}  // namespace

bool EngineDecodes(const std::string& bytes) {
  int width = 0, height = 0;
  return DecodeProblem(bytes, width, height).empty();
}

void CheckItems(const base::TStringList& settings, const TItemSource& items, std::vector<TFinding>& findings) {
  // Counts that cannot be read are findings of the key check already.
  std::vector<std::string> countProblems;
  for (const TItemSlot& slot : ItemSlots(settings, &countProblems)) {
    if (!slot.Read) continue;
    const std::string name = settings.Values(slot.SourceKey);
    if (name.empty() && items.NeedsSourceNames()) {
      findings.push_back({TFinding::flError, 0, slot.SourceKey,
                          "missing: the saver reads " + slot.PointerKey + ", and no file is named for it",
                          "add " + slot.SourceKey + "=<file>, or lower the count that includes it"});
      continue;
    }
    CheckTrackName(slot, name, findings);
    std::string problem;
    const std::optional<std::string> bytes = items.Read(slot, name, problem);
    if (!bytes) {
      findings.push_back({TFinding::flError, 0, slot.SourceKey, problem, ""});
      continue;
    }
    if (IsPicture(slot)) CheckPicture(slot, *bytes, findings);
  }
}

void CheckLogoBoxes(const TSettingsText& text, std::vector<TFinding>& findings) {
  const TSettingLine* imageScr = text.Find(keys::ImageScr.Name);
  if (!imageScr || imageScr->Value != "true") return;
  long long allPixels = 0;
  for (int i = 0, count = std::max(0, std::min(IntOr0(text, keys::NumberOfLogos), format::kMaxLogos)); i < count; ++i) {
    const int width = IntOr0(text, keys::BigWidthLogo, i), height = IntOr0(text, keys::BigHeightLogo, i);
    if (IntOr0(text, keys::NumberLogo, i) <= 0 || width <= 0 || height <= 0) continue;
    allPixels += static_cast<long long>(width) * height;
    if (width > kSmallScreenWidth || height > kSmallScreenHeight)
      findings.push_back({TFinding::flWarning, 0, package::NumberedKey(keys::BigWidthLogo, i),
                          "the box of logo " + std::to_string(i) + " is " + std::to_string(width) + " x " +
                              std::to_string(height) + ", larger than a 1024 x 768 screen",
                          "logo sizes are in pixels: keep boxes well inside the smallest screen"});
  }
  if (allPixels > kAllBoxesPixels)
    findings.push_back({TFinding::flWarning, 0, keys::NumberOfLogos.Name,
                        "the logos' boxes cover " + std::to_string(allPixels) +
                            " pixels together: on a screen of fewer pixels (1024 x 1024 or less) the saver refuses them",
                        "make the boxes smaller"});
}

void CheckIndexFits(const base::TStringList& settings, const std::string& mediaDir, std::vector<TFinding>& findings) {
  try {
    IndexText(PlaceItems(settings, mediaDir));
  } catch (const EPackError& e) {
    findings.push_back({TFinding::flError, 0, "", e.what(), "use fewer music tracks or pictures"});
  }
}

std::optional<TFinding> CheckSaverFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (file.size() > 4 && Lower(file.substr(file.size() - 4)) == ".scr") return std::nullopt;
  const std::string name = package::SaverNameOf(path);
  return TFinding{TFinding::flWarning, 0, "",
                  "the saver's name (its dialog's caption and its preferences key) is the file name without its "
                  "last four characters: '" + Printable(name) + "'",
                  "name the file " + file + ".scr"};
}

}  // namespace saverpack
