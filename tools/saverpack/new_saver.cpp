/*
 * Turns a folder of photographs, and optionally one of music, into a settings file with a media
 * folder beside it. MakeNewSaver drives the work: it lists the photographs in natural order, puts
 * each into the media folder as a numbered JPEG, and works out the transition's step time from the
 * decoded picture. The background keys gather in a writer of their own meanwhile, because the
 * general keys that come before them in the file need the final counts of pictures and tracks. The
 * settings file is written last, so a run that fails earlier leaves none behind to block the next
 * run.
 */
#include "new_saver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string_view>

#include "build.h"
#include "check_items.h"
#include "effects/bgeffect/bgeffect.h"
#include "package/settings_keys.h"
#include "settings_writer.h"
#include "slideshow_time.h"
#include "text.h"

namespace saverpack {
namespace {

namespace fs = std::filesystem;
namespace keys = package::keys;

// A varied round of transitions, as stored (the engine's type minus 1): wipes, a dissolve, the
// iris, slides, pushes, fans and the clock.
constexpr int kTransitions[] = {1, 9, 33, 17, 5, 15, 25, 35, 10, 32, 38, 28, 13, 21};
// The size is also spelled out in a comment that WriteGeneral puts into the settings; change both
// together.
constexpr int kInfoWidth = 311, kInfoHeight = 69;
constexpr int kJpegQuality = 90;

// The skipped entries of a folder are named with the reason.
struct TFolderFile {
  fs::path Path;
  std::string Skipped;  // empty: taken
};

// The entries of a folder in natural order of their names; those of the extensions (any file,
// when none is given) are taken, the others and every sub-folder skipped.
std::vector<TFolderFile> FilesIn(const std::string& dir, const std::vector<std::string>& extensions, const char* what,
                                 const std::string& otherReason) {
  std::error_code error;
  fs::directory_iterator entries(dir, error);
  if (error) throw EPackError("cannot read the " + std::string(what) + " folder " + dir + ": " + error.message());
  std::vector<TFolderFile> files;
  for (const fs::directory_entry& entry : entries) {
    // The extension keeps its dot and is lower-cased, so the lists passed in must look like
    // ".mid"; "A.MID" then matches.
    const std::string extension = Lower(entry.path().extension().string());
    const bool wanted = extensions.empty() || std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
    // Tested before the extension counts, so a folder named "x.wav" is reported as a folder and
    // not taken as music.
    if (entry.is_directory())
      files.push_back({entry.path(), "a folder: saverpack new reads no sub-folders"});
    else if (!entry.is_regular_file())
      files.push_back({entry.path(), "not a file"});
    else
      files.push_back({entry.path(), wanted ? "" : otherReason});
  }
  // A directory iterator gives no particular order, and the order here becomes the numbering of
  // the pictures and tracks.
  std::sort(files.begin(), files.end(), [](const TFolderFile& a, const TFolderFile& b) {
    return NaturalLess(a.Path.filename().string(), b.Path.filename().string());
  });
  return files;
}

bool IsJpegName(const fs::path& path) {
  const std::string extension = Lower(path.extension().string());
  return extension == ".jpg" || extension == ".jpeg";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One photograph into the media folder: a JPEG the saver decodes that needs no turning or
// scaling is copied as it is, anything else converted. Returns how it went, for the progress
// line; the decoded picture is left in `picture`.
std::string AddPhoto(const fs::path& source, const fs::path& target, TFit fit, TRgbImage& picture) {
  const int orientation = ExifOrientation(source.string());
  TPhoto photo = ReadPhoto(source.string(), orientation, fit);
  picture = std::move(photo.Picture);
  const bool scaled = photo.Scaled;
  // The cheap tests come first, so the file is read a second time only when a plain copy is still
  // possible. A copy loses no quality, but it would keep the stored pixels unturned and unscaled,
  // hence the tests on both.
  if (IsJpegName(source) && orientation == 1 && !scaled && EngineDecodes(ReadBytes(source))) {
    // Overwriting lets a new run reuse a media folder left by an earlier one.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return "kept";
  }
  WriteJpegFile(picture, target.string(), kJpegQuality);
  std::string how = IsJpegName(source) ? "re-encoded" : "converted to JPEG";
  if (orientation != 1) how += ", turned upright";
  // The size named is that of the upright picture: 4000 x 3000 with orientation 6 and a fit of
  // 1920x1080 reads "scaled to 810 x 1080".
  if (scaled) how += ", scaled to " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height);
  return how;
}

void WriteGeneral(TSettingsWriter& out, const std::string& name, const std::string& media, int pictures, int tracks) {
  out.Comment("A saver made by saverpack new; every key is described in docs/authoring.md.");
  out.Comment("Check it with: saverpack check " + name + ".txt");
  out.Blank();
  out.Comment("The dialog: its information picture (311 x 69) and texts.");
  // The media name comes without the parent folder, so the settings hold nothing of where they
  // were written.
  out.Set(keys::ConfigBitmap, media + "/info.jpg");
  out.Set(keys::TextUnderBitmap, std::to_string(pictures) + " photographs" + (tracks > 0 ? " with music" : ""));
  out.Set(keys::Text1, name);
  out.Set(keys::Text2, "A slideshow of photographs");
  out.Set(keys::Text3, "Made with saverpack new");
  out.Set(keys::Text4, "");
  out.Set(keys::ShowGeneral, false);
  out.Set(keys::AllowBgFullScreen, true);
  out.Set(keys::Quality, true);
  out.Blank();
  out.Comment("No start-up picture: the first photograph comes at once.");
  out.Set(keys::StartUpImage, false);
  out.Set(keys::ImageScr, false);
  out.Set(keys::NumberOfLogos, 0);
  out.Set(keys::VideoScr, false);
}

void WriteMusic(TSettingsWriter& out, const std::vector<std::string>& tracks) {
  out.Blank();
  out.Comment(tracks.empty() ? "No music." : "The music, one track after the other without end, 2 s apart.");
  out.Set(keys::AudioEnabled, !tracks.empty());
  out.Set(keys::AudioNo, int(tracks.size()));
  // Without tracks the loop writes no track keys, and the two keys above say off and 0.
  for (std::size_t n = 0; n < tracks.size(); ++n) {
    out.Set(keys::AudioFile, int(n), tracks[n]);
    out.Set(keys::TimeBetweenTracks, int(n), 2);
  }
}

// The music files, copied with a name whose last three characters choose the player.
std::vector<std::string> AddMusic(const std::string& musicDir, const fs::path& mediaDir, const std::string& media,
                                  std::ostream& progress) {
  std::vector<std::string> tracks;
  if (musicDir.empty()) return tracks;
  const char* const other = "the saver plays MIDI (.mid, .rmi) and wave (.wav) files only: convert MP3, OGG and "
                            "other music to WAV or MIDI";
  for (const TFolderFile& entry : FilesIn(musicDir, {".mid", ".midi", ".rmi", ".wav"}, "music", other)) {
    if (!entry.Skipped.empty()) {
      progress << "skipped " << entry.Path.filename().string() << ": " << entry.Skipped << "\n";
      continue;
    }
    const fs::path& file = entry.Path;
    // AudioNo cannot hold a larger count, so the listing ends here and later entries are not
    // mentioned.
    if (int(tracks.size()) == keys::AudioNo.Max) break;
    // The last three characters of ".midi" would be "idi", so such a file is stored as ".mid".
    const std::string extension = Lower(file.extension().string()) == ".midi" ? ".mid" : Lower(file.extension().string());
    // Numbered by the tracks taken so far, so a skipped file leaves no gap and the number equals
    // the track's index in the settings.
    const std::string name = "track" + std::to_string(tracks.size()) + extension;
    fs::copy_file(file, mediaDir / name, fs::copy_options::overwrite_existing);
    tracks.push_back(media + "/" + name);
    progress << "music " << tracks.size() << ": " << file.filename().string() << "\n";
  }
  if (tracks.empty()) progress << "no MIDI or wave files in " << musicDir << "\n";
  return tracks;
}

// The values are matched by position, so their order must follow the fields of TBackgroundShow.
TBackgroundShow ShowOf(const TBackgroundRecord& record, const TRgbImage& picture) {
  return {record.Transition, record.Speed, record.DisplayTime, picture.Width, picture.Height,
          record.BlockX, record.BlockY, record.Tiled, record.FullScreen, record.Fit};
}

// A photo fitted to the screen, in steps timed so that its transition lasts about the time
// asked for on the design screen: transitions take from one step to over a thousand.
TBackgroundRecord FittedRecord(const std::string& file, int transition, const TRgbImage& picture, TScreenSize design,
                               int transitionMillis) {
  TBackgroundRecord record{file, transition, 20, 6000, false, false, 64, 48};
  // Set before the steps are counted, because ShowOf passes it on to the count.
  record.Fit = true;
  const int steps = TransitionSteps(ShowOf(record, picture), design);
  // N steps have N - 1 waits between them, and the added half rounds to the nearest millisecond:
  // 2000 ms over 31 steps gives (2000 + 15) / 30 = 67, about 2010 ms in all. With very many steps
  // the quotient reaches 0 and is raised to 1, so the transition lasts longer than asked. A single
  // step has no wait, and Speed keeps its initial value.
  if (steps > 1) record.Speed = std::clamp((transitionMillis + (steps - 1) / 2) / (steps - 1), 1, 65535);
  return record;
}

}  // namespace

// Walks both names together, comparing digit runs as numbers and other characters without case.
// The runs are compared as text and never converted, so a number of any length cannot overflow.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      const std::size_t startA = i, startB = j;
      while (i < a.size() && digit(a[i])) ++i;
      while (j < b.size() && digit(b[j])) ++j;
      // By value: without leading zeros, the longer run is the larger number.
      std::string_view x(a.data() + startA, i - startA), y(b.data() + startB, j - startB);
      while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
      while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
      // "p007" against "p12" compares "7" with "12": the shorter run is the smaller number.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      continue;
    }
    const char x = char(std::tolower(static_cast<unsigned char>(a[i]))), y = char(std::tolower(static_cast<unsigned char>(b[j])));
    if (x != y) return x < y;
    ++i, ++j;
  }
  // One name has run out, so the one with less left comes first: "p1" before "p1b".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  // Names equal so far, such as "p01" and "p1" or "A" and "a", still need a fixed order, or the
  // sort could number them differently from run to run.
  return a < b;
}

int ParseTransitionSeconds(const std::string& text) {
  // Leaves only digits and one inner point, so stod never meets a sign, an exponent or trailing
  // text. Text that fails becomes 0 below and meets the same error as a value out of range.
  const bool plain = !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789.") == std::string::npos &&
                     std::count(text.begin(), text.end(), '.') <= 1 && text.front() != '.' && text.back() != '.';
  const double seconds = plain ? std::stod(text) : 0;
  if (seconds < 0.1 || seconds > 60)
    throw EPackError("--transition-seconds wants 0.1 to 60 seconds, such as 2 or 1.5, not '" + text + "'");
  // The added half rounds, so a product that lands just under a whole number is not cut to the one
  // below.
  return static_cast<int>(seconds * 1000 + 0.5);
}

// ParseSize refuses sides under 16, so a parsed fit never has the 0 that means keeping the
// picture's size.
TFit ParseFit(const std::string& text) {
  const TScreenSize size = ParseSize(text, "--fit");
  return {size.Width, size.Height};
}

int MakeNewSaver(const TNewOptions& options, std::ostream& progress) {
  const fs::path settingsPath = options.SettingsPath;
  if (Lower(settingsPath.extension().string()) != ".txt") throw EPackError("-o wants a settings file name ending in .txt");
  const std::string name = settingsPath.stem().string();
  const std::string media = name + "-media";
  const fs::path mediaDir = settingsPath.parent_path().empty() ? fs::path(media) : settingsPath.parent_path() / media;
  // An author's edits to an earlier settings file are not lost to a second run.
  if (fs::exists(settingsPath))
    throw EPackError(settingsPath.string() + " exists already; remove it or choose another name");
  std::vector<fs::path> photos;
  for (const TFolderFile& entry : FilesIn(options.PhotosDir, {}, "photos", ""))
    if (entry.Skipped.empty())
      photos.push_back(entry.Path);
    else
      progress << "skipped " << entry.Path.filename().string() << ": " << entry.Skipped << "\n";
  // Without a fit, the transitions are timed on the default 1920 x 1080 screen.
  const TScreenSize design = options.Fit.Width > 0 ? TScreenSize{options.Fit.Width, options.Fit.Height} : TScreenSize{};
  std::error_code error;
  fs::create_directories(mediaDir, error);
  if (error) throw EPackError("cannot create " + mediaDir.string() + ": " + error.message());
  const int limit = keys::BgImgCount.Max;
  TSettingsWriter backgrounds;
  int count = 0;
  // The count grows only when a picture succeeds, so file names and key indexes run without gaps,
  // and a failed photograph's number goes to the next one.
  for (const fs::path& photo : photos) {
    if (count == limit) {
      progress << "a saver shows at most " << limit << " pictures: the rest of " << options.PhotosDir << " is left out\n";
      break;
    }
    const std::string file = "photo" + std::to_string(count) + ".jpg";
    TRgbImage picture;
    // Only reading and storing the photograph is covered: one bad file is skipped, while a failure
    // to write info.jpg below ends the run.
    try {
      const std::string how = AddPhoto(photo, mediaDir / file, options.Fit, picture);
      progress << "photo " << count + 1 << " of at most " << photos.size() << ": " << photo.filename().string() << " ("
               << how << ")\n";
    } catch (const std::exception& e) {
      progress << "skipped " << photo.filename().string() << ": " << e.what() << "\n";
      continue;
    }
    if (count == 0) WriteJpegFile(CoverCrop(picture, kInfoWidth, kInfoHeight), (mediaDir / "info.jpg").string(), kJpegQuality);
    // The round has 14 entries, so picture 14 starts again with the first.
    const int transition = kTransitions[count % std::size(kTransitions)];
    const TBackgroundRecord record = FittedRecord(media + "/" + file, transition, picture, design, options.TransitionMillis);
    backgrounds.Blank();
    // The record stores the type minus 1, so 1 is added back for the lookup. Its result is used at
    // once, so an entry added to kTransitions must be a type that FindTransition knows.
    backgrounds.Comment("Picture " + std::to_string(count) + ", from " + photo.filename().string() + ": " +
                        effects::FindTransition(transition + 1)->Name + " in steps of " + std::to_string(record.Speed) +
                        " ms, about " + DurationText(TransitionMillis(ShowOf(record, picture), design)) + " at " +
                        std::to_string(design.Width) + "x" + std::to_string(design.Height) + ", then 6 s on screen.");
    WriteBackground(backgrounds, count, record);
    ++count;
  }
  if (count == 0) throw EPackError("no picture in " + options.PhotosDir + " could be read");

  // Copied only once a picture is certain, so a run without usable photographs copies no music.
  const std::vector<std::string> tracks = AddMusic(options.MusicDir, mediaDir, media, progress);
  TSettingsWriter out;
  WriteGeneral(out, name, media, count, int(tracks.size()));
  WriteMusic(out, tracks);
  out.Blank();
  out.Comment("The slideshow: each picture scaled to fit the screen on black, brought in by its transition.");
  out.Set(keys::BgEnabled, true);
  out.Set(keys::BgImgCount, count);
  WriteTextFile(settingsPath.string(), out.Text() + backgrounds.Text());
  return count;
}

}  // namespace saverpack
