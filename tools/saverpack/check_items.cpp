/*
 * Checks the things a settings text refers to rather than its keys: pictures, clips, logo boxes,
 * the index size and the saver's file name. CheckItems walks the item slots, fetches the bytes of
 * each one the saver reads through the TItemSource, and passes them on to the picture or the clip
 * check. Pictures go through the JPEG decoder itself and are then compared with the place they are
 * shown in. CheckLogoBoxes works from the numbers in the settings alone and needs no item.
 * Findings are appended to the caller's vector, and number values that are missing or malformed
 * count as 0 here because the key check reports them.
 */
#include "check_items.h"

#include <algorithm>
#include <cctype>

#include "base/intconv.h"
#include "base/streams.h"
#include "build.h"
#include "check_media.h"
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
// The saver's limits on logo boxes: one box's pixels, and the bytes of the bitmaps of all logos
// together (each logo keeps about thirty box-sized working bitmaps and two a picture).
constexpr long long kMaxBoxPixels = 4096LL * 4096LL;
// These sums need 64 bits: a box of exactly kMaxBoxPixels with one picture takes 16777216 x 4 x 32
// = 2147483648 bytes, one more than a 32-bit int holds.
constexpr long long kMaxAllLogoBytes = 256LL * 1024 * 1024;
// With one picture a logo has 32 bitmaps, so a single box reaches the limit for all logos at
// 268435456 / (4 x 32) = 2097152 pixels, well before it reaches kMaxBoxPixels.
constexpr long long kWorkingBitmapsPerLogo = 30, kBytesPerPixel = 4;

const char* const kPictureHint = "save it as an 8-bit baseline or progressive JPEG in RGB or grey "
                                 "(saverpack new converts pictures)";

// Kinds are compared by address, so a slot must point at the shared format constants and not at a
// copy. What is neither music nor video counts as a picture, and a new kind that is not one has to
// be excluded here.
bool IsPicture(const TItemSlot& slot) {
  return slot.Kind != &format::kMusicItem && slot.Kind != &format::kVideoItem;
}

// Decodes as the saver does: with its options for 256-colour displays and for true colour.
std::string DecodeProblem(const std::string& bytes, int& width, int& height) {
  // Returns an empty string when both passes succeed. Each pass starts with a fresh image, so
  // nothing carries over from the 256-colour pass to the true-colour one, and a failure in either
  // is enough to report the picture. The options have to follow the saver's, or the check would
  // judge a different decoding. Width and height hold the size from the last pass and mean nothing
  // when a problem is returned.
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

// A missing line and a malformed number both give 0, with no finding from here. No range is
// applied either: negative and huge values come through, and callers must cope with them.
int IntOr0(const TSettingsText& text, const package::TSettingKey& key, int first = 0, int second = 0) {
  const TSettingLine* line = text.Find(package::NumberedKey(key, first, second));
  std::int32_t value = 0;
  return line && base::TryStrToInt(line->Value, value) ? value : 0;
}

// A logo's picture is stretched to its place, LogoWidth x LogoHeight centred in the box; what
// of the place lies beyond the box is cut off.
void CheckLogoPictureFits(const TItemSlot& slot, const TSettingsText& text, int line, int width, int height,
                          std::vector<TFinding>& findings) {
  if (slot.Kind != &format::kLogoPictureItem) return;
  // Keys of a logo's picture are numbered with the picture first and the logo second, so j goes
  // before i in NumberedKey; the box keys take the logo alone.
  const int j = slot.Number, i = slot.Logo;
  const int boxWidth = IntOr0(text, keys::BigWidthLogo, i), boxHeight = IntOr0(text, keys::BigHeightLogo, i);
  const int placeWidth = IntOr0(text, keys::LogoWidth, j, i), placeHeight = IntOr0(text, keys::LogoHeight, j, i);
  const std::string place = std::to_string(placeWidth) + " x " + std::to_string(placeHeight);
  const std::string box = std::to_string(boxWidth) + " x " + std::to_string(boxHeight);
  // At most one of the two warnings is given. A place of 250 x 80 in a box of 200 x 100 is
  // reported as cut, at the LogoWidth line, since that is what must be changed first. A place of
  // 120 x 80 in the same box passes, and a picture of 240 x 160 for it is then reported as
  // squeezed, at the picture's own line.
  if (placeWidth > boxWidth || placeHeight > boxHeight) {
    const std::string key = package::NumberedKey(keys::LogoWidth, j, i);
    const TSettingLine* placeLine = text.Find(key);
    findings.push_back({TFinding::flWarning, placeLine ? placeLine->Number : 0, key,
                        place + " is larger than the logo's box of " + box + ": the saver cuts the picture to the box",
                        "make the picture's place at most the box's size"});
  } else if (width != placeWidth || height != placeHeight) {
    findings.push_back({TFinding::flWarning, line, slot.SourceKey,
                        "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            ": the saver squeezes or stretches it to " + place,
                        "make the picture " + place + " pixels"});
  }
}

void CheckPicture(const TItemSlot& slot, const TSettingsText& text, const std::string& bytes,
                  std::vector<TFinding>& findings) {
  // The decoding problem is tested first because the sizes compared after it exist only for a
  // decoded picture. A picture gets one finding at most.
  int width = 0, height = 0;
  const std::string problem = DecodeProblem(bytes, width, height);
  const TSettingLine* named = text.Find(slot.SourceKey);
  const int line = named ? named->Number : 0;
  if (!problem.empty()) {
    // Backgrounds are decoded ahead on the workers; one that fails is left out without a word.
    const char* const effect = slot.Kind == &format::kBackgroundItem
                                   ? ": the picture never shows, the screen keeps what it showed before"
                                   : ": the saver stops with the decoder's message";
    findings.push_back({TFinding::flError, line, slot.SourceKey, problem + effect, kPictureHint});
  } else if (slot.Kind == &format::kConfigItem && (width != kConfigPictureWidth || height != kConfigPictureHeight)) {
    findings.push_back({TFinding::flWarning, line, slot.SourceKey,
                        "the information picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            ": the dialog shows it stretched to 311 x 69",
                        "make it 311 x 69 pixels"});
  } else {
    CheckLogoPictureFits(slot, text, line, width, height, findings);
  }
}

// The extension of the copy the saver plays the item from, or empty for an item that is not a
// clip. Music tracks take their name's last three characters; a name without a player for them
// is a finding.
std::string ClipExtension(const TItemSlot& slot, const std::string& name, int line, std::vector<TFinding>& findings) {
  // The name does not matter for a video, which is played as avi whatever it is called. For music
  // "Song.MID" gives "mid", and a name shorter than three characters is taken whole and matches no
  // player.
  if (slot.Kind == &format::kVideoItem) return "avi";
  if (slot.Kind != &format::kMusicItem) return "";
  const std::string extension = Lower(name.size() >= 3 ? name.substr(name.size() - 3) : name);
  if (extension == "mid" || extension == "rmi" || extension == "wav") return extension;
  findings.push_back({TFinding::flError, line, slot.SourceKey,
                      "the saver chooses the player by the name's last three characters, '" + Printable(extension) +
                          "', and has none for them",
                      "a MIDI file ending in .mid or .rmi, or a wave file ending in .wav"});
  // The empty result keeps CheckItems from trying the clip, so a wrong name is not followed by a
  // second finding about its contents.
  return "";
}

// When the clip was not tried, Problem holds the reason and the finding is only a warning; when it
// was tried, Problem is what is wrong with it, and empty means no finding.
void CheckClip(const TItemSlot& slot, const std::string& extension, int line, const std::string& bytes,
               std::vector<TFinding>& findings) {
  const TClipCheck clip = CheckClipBytes(extension, bytes);
  if (!clip.Tried)
    findings.push_back({TFinding::flWarning, line, slot.SourceKey, "not tried: " + clip.Problem,
                        "run the saver once to see that it plays"});
  else if (!clip.Problem.empty())
    findings.push_back({TFinding::flError, line, slot.SourceKey, clip.Problem,
                        extension == "avi" ? "convert it to an AVI file within the limits the manual lists"
                                           : "convert it to a MIDI or wave file within the limits the manual lists"});
}

}  // namespace

// Runs the same two passes as the check, so a picture accepted here gets no decoding error from
// CheckItems.
bool EngineDecodes(const std::string& bytes) {
  int width = 0, height = 0;
  return DecodeProblem(bytes, width, height).empty();
}

void CheckItems(const base::TStringList& settings, const TSettingsText& text, const TItemSource& items,
                std::vector<TFinding>& findings) {
  // Counts that cannot be read are findings of the key check already.
  std::vector<std::string> countProblems;
  for (const TItemSlot& slot : ItemSlots(settings, &countProblems)) {
    // Slots the saver does not read are passed over, so a missing file for one of them is no
    // finding.
    if (!slot.Read) continue;
    const std::string name = settings.Values(slot.SourceKey);
    if (name.empty() && items.NeedsSourceNames()) {
      findings.push_back({TFinding::flError, 0, slot.SourceKey,
                          "missing: the saver reads " + slot.PointerKey + ", and no file is named for it",
                          "add " + slot.SourceKey + "=<file>, or lower the count that includes it"});
      continue;
    }
    const TSettingLine* named = text.Find(slot.SourceKey);
    const int line = named ? named->Number : 0;
    // The extension is judged before the bytes are fetched, so a track with a bad name and an
    // unreadable file gets both findings, the name first.
    const std::string clipExtension = ClipExtension(slot, name, line, findings);
    std::string problem;
    const std::optional<std::string> bytes = items.Read(slot, name, problem);
    if (!bytes) {
      findings.push_back({TFinding::flError, line, slot.SourceKey, problem, ""});
      continue;
    }
    if (IsPicture(slot)) CheckPicture(slot, text, *bytes, findings);
    if (!clipExtension.empty()) CheckClip(slot, clipExtension, line, *bytes, findings);
  }
}

void CheckLogoBoxes(const TSettingsText& text, std::vector<TFinding>& findings) {
  const TSettingLine* imageScr = text.Find(keys::ImageScr.Name);
  // The logos are on only with exactly "true"; with another value, or none, the boxes are not
  // looked at.
  if (!imageScr || imageScr->Value != "true") return;
  long long allBytes = 0;
  // IntOr0 does not check ranges, so the count is held between 0 and kMaxLogos: a negative one
  // gives no rounds, and an absurd one does not send the loop far past the last possible logo.
  for (int i = 0, count = std::max(0, std::min(IntOr0(text, keys::NumberOfLogos), format::kMaxLogos)); i < count; ++i) {
    const int width = IntOr0(text, keys::BigWidthLogo, i), height = IntOr0(text, keys::BigHeightLogo, i);
    const int pictures = IntOr0(text, keys::NumberLogo, i);
    // A logo without pictures, or with a side that is not positive, adds nothing to the sum.
    if (pictures <= 0 || width <= 0 || height <= 0) continue;
    const std::string widthKey = package::NumberedKey(keys::BigWidthLogo, i);
    const TSettingLine* line = text.Find(widthKey);
    const int number = line ? line->Number : 0;
    // One factor is widened before multiplying: 100000 x 100000 does not fit an int.
    const long long pixels = static_cast<long long>(width) * height;
    const std::string box = std::to_string(width) + " x " + std::to_string(height);
    if (pixels > kMaxBoxPixels) {
      findings.push_back({TFinding::flError, number, widthKey,
                          "the saver stops with \"'" + box + "' is out of range for " + widthKey + " x " +
                              package::NumberedKey(keys::BigHeightLogo, i) + " (at most " +
                              std::to_string(kMaxBoxPixels) + " pixels)\"",
                          "make the box smaller"});
      // The saver stops at this box, so what comes after it would not be reached and is not
      // reported.
      return;
    }
    // A box of 300 x 200 with two pictures takes 60000 x 4 x (30 + 4) = 8160000 bytes.
    allBytes += pixels * kBytesPerPixel * (kWorkingBitmapsPerLogo + 2LL * pictures);
    // The sum runs over the logos, so the finding lands on the one that passes the limit. Boxes of
    // 1024 x 768 with one picture take 100663296 bytes each: two fit, the third brings the sum to
    // 301989888, and the message names logos 0 to 2.
    if (allBytes > kMaxAllLogoBytes) {
      findings.push_back({TFinding::flError, number, widthKey,
                          "the saver stops with \"'" + std::to_string(allBytes) +
                              "' is out of range for the bitmap bytes of logos 0 to " + std::to_string(i) +
                              " together (at most " + std::to_string(kMaxAllLogoBytes) + ")\"",
                          "make the boxes smaller"});
      return;
    }
    // A box of exactly 1024 x 768 passes; one pixel more in either direction is a warning, and the
    // loop goes on.
    if (width > kSmallScreenWidth || height > kSmallScreenHeight)
      findings.push_back({TFinding::flWarning, number, widthKey,
                          "the box of logo " + std::to_string(i) + " is " + box +
                              ", larger than a 1024 x 768 screen: only the part on the screen shows",
                          "logo sizes are in pixels: keep boxes well inside the smallest screen"});
  }
}

// Goes through the placing and the index text as a build would and drops the result: only the
// exception counts. It must run after the items were found readable, since PlaceItems raises for a
// bad source too and the hint here would then mislead.
void CheckIndexFits(const base::TStringList& settings, const std::string& mediaDir, std::vector<TFinding>& findings) {
  try {
    IndexText(PlaceItems(settings, mediaDir));
  } catch (const EPackError& e) {
    findings.push_back({TFinding::flError, 0, "", e.what(), "use fewer music tracks or pictures"});
  }
}

// The extension is compared in small letters, so "Winter.SCR" passes. A bare ".scr" gets the
// warning, because nothing is left of it once four characters are cut. The hint appends to the
// whole file name: "Winter" is told to become "Winter.scr".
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
