/*
 * Judges a settings text together with the items it names and prints what it finds. CheckFile is
 * the way in: it picks CheckPackage for a built saver or CheckSettings for a plain text, and both
 * hand over to CheckText with a TItemSource that knows where the item bytes come from. CheckText
 * runs its checks in a fixed order over one shared vector of findings, and GroupUnderCauses thins
 * that vector halfway through. Errors found in the text or its items become findings, while a file
 * that cannot be opened at all raises EPackError. The contents line is written only when
 * PrintFindings has counted no errors.
 */
#include "check.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "base/intconv.h"
#include "build.h"
#include "check_items.h"
#include "check_keys.h"
#include "file_status.h"
#include "package/format.h"
#include "package_file.h"
#include "slideshow_time.h"
#include "text.h"

namespace saverpack {
namespace {

// Why a file looked at could not be opened.
std::string OpenProblem(const TFileStatus& file) {
  // errno belongs to the failed open, so callers must come here straight after it, with no other
  // library call between. For something that is not a regular file no open was tried, and errno
  // would tell of something else.
  if (!file.Exists) return file.Error;
  return file.Regular ? std::strerror(errno) : "not a file";
}

bool HasErrors(const std::vector<TFinding>& findings) {
  for (const TFinding& finding : findings)
    if (finding.Level == TFinding::flError) return true;
  return false;
}

// A finding that follows from an error of its cause is told with that error, not on its own: a
// misspelt key gives the missing one its line, and the lines a broken count leaves unread are
// counted there.
void GroupUnderCauses(std::vector<TFinding>& findings) {
  // Maps a key in small letters to the index of its first error; emplace ignores later errors for
  // the same key, so what follows is always told under the first one.
  std::map<std::string, std::size_t> errors;
  for (std::size_t k = 0; k < findings.size(); ++k)
    if (findings[k].Level == TFinding::flError) errors.emplace(Lower(findings[k].Key), k);
  std::vector<bool> folded(findings.size(), false);
  std::map<std::size_t, int> unread;
  for (std::size_t k = 0; k < findings.size(); ++k) {
    const TFinding& finding = findings[k];
    const auto cause = finding.Cause.empty() ? errors.end() : errors.find(Lower(finding.Cause));
    // Errors are never folded, even when they name a cause, so grouping cannot lower the error
    // count. A warning whose cause has no error of its own stays in the list too.
    if (finding.Level == TFinding::flError || cause == errors.end()) continue;
    folded[k] = true;
    TFinding& error = findings[cause->second];
    // rfind with position 0 is a test for a prefix. The branches recognise findings by the opening
    // words that CheckByteOrderMark and CheckLines give them, so those texts and these tests must
    // change together.
    if (finding.Text.rfind(kByteOrderMarkFinding, 0) == 0) {
      error.Text += "; " + std::string(kByteOrderMarkFinding);
      error.Line = finding.Line;
    } else if (finding.Text.rfind("unknown key", 0) == 0) {
      error.Text += "; line " + std::to_string(finding.Line) + " has " + finding.Key + " instead, which the saver ignores";
      if (error.Line == 0) error.Line = finding.Line;
    } else {
      // What is left are the lines beyond a count. They are tallied and told once: a broken count
      // with three such lines gets "; 3 lines it counts are not read".
      ++unread[cause->second];
    }
  }
  for (const auto& [k, lines] : unread)
    findings[k].Text +=
        "; " + std::to_string(lines) + (lines == 1 ? " line it counts is not read" : " lines it counts are not read");
  // Removal waits until here because errors and unread hold indexes into the unshortened vector.
  // The kept findings stay in their order.
  std::vector<TFinding> kept;
  for (std::size_t k = 0; k < findings.size(); ++k)
    if (!folded[k]) kept.push_back(std::move(findings[k]));
  findings = std::move(kept);
}

}  // namespace

// Lines first, then keys that are missing, then items, each in its own order.
std::vector<TFinding> CheckText(const std::string& text, const TItemSource& items) {
  std::vector<TFinding> findings;
  const TSettingsText lines(text);
  CheckLines(lines, findings);
  CheckKeysRead(lines, findings);
  // Grouping needs the findings of both passes above: the lines give the consequences, the keys
  // read give most of their causes. The logo and item findings added afterwards carry no cause.
  GroupUnderCauses(findings);
  CheckLogoBoxes(lines, findings);
  // The same text is parsed a second time because the item functions look values up in a
  // TStringList, while lines supplies the line numbers for the findings.
  base::TStringList settings;
  settings.SetText(text);
  CheckItems(settings, lines, items, findings);
  return findings;
}

// The source name goes unused: in a package the item is found by its two index entries. Offset and
// size are added in 64 bits, since an offset of 2147483647 with a size of 1 would overflow 32. A
// size of 0 is refused, as an empty source is in a media folder.
std::optional<std::string> TPackageItems::Read(const TItemSlot& slot, const std::string&, std::string& problem) const {
  std::int32_t offset = 0, size = 0;
  if (index_.IndexOfName(slot.PointerKey) < 0) {
    problem = slot.PointerKey + " is not in the package's index, and the saver reads it";
  } else if (!base::TryStrToInt(index_.Values(slot.PointerKey), offset) ||
             !base::TryStrToInt(index_.Values(slot.SizeKey), size)) {
    problem = slot.PointerKey + " and " + slot.SizeKey + " in the index are not both numbers";
  } else if (offset < 0 || size <= 0 || std::int64_t(offset) + size > file_.Size()) {
    problem = slot.PointerKey + " at " + std::to_string(offset) + " with " + std::to_string(size) +
              " bytes does not lie inside the file";
  } else {
    return file_.BytesAt(offset, size);
  }
  return std::nullopt;
}

std::vector<TFinding> CheckPackage(const std::string& path) {
  // TPackageItems keeps references to the file and its index, so both must be locals that outlive
  // the check.
  TPackageFile file(path);
  const base::TStringList index = file.Index();
  std::int32_t dataPointer = 0;
  if (!base::TryStrToInt(index.Values(format::kDataPointerKey), dataPointer) || dataPointer < 0 || dataPointer >= file.Size())
    throw EPackError(path + ": DataPointer '" + Printable(index.Values(format::kDataPointerKey)) + "' does not point into the file");
  std::vector<TFinding> findings = CheckText(file.TextAt(dataPointer, kMaxSettingsBytes), TPackageItems(file, index));
  if (const auto name = CheckSaverFileName(path)) findings.push_back(*name);
  return findings;
}

std::optional<std::string> TMediaFolder::Read(const TItemSlot& slot, const std::string& sourceName,
                                              std::string& problem) const {
  // SourcePath raises for a name it refuses. Turning that into a problem text makes it one finding
  // among the others, where an exception would end the check at the first bad name.
  try {
    const std::string path = SourcePath(dir_, slot.SourceKey, sourceName);
    const TFileStatus file = StatusOf(path);
    std::ifstream in;
    // Only regular files are opened, because on some systems a stream opens a directory without
    // complaint and fails later, at the read.
    if (file.Regular) in.open(path, std::ios::binary);
    if (!in.is_open()) {
      problem = "cannot read " + Printable(path) + ": " + OpenProblem(file);
      return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().empty()) problem = Printable(path) + " is empty";
    if (bytes.str().empty()) return std::nullopt;
    return bytes.str();
  } catch (const EPackError& e) {
    problem = e.what();
    return std::nullopt;
  }
}

std::vector<TFinding> CheckSettings(const std::string& text, const TMediaFolder& folder) {
  std::vector<TFinding> findings = CheckText(text, folder);
  // Where the items would go is worth working out only once they can all be read.
  if (!HasErrors(findings)) {
    // PlaceItems raises for an unreadable source as well, which would then be told a second time
    // as an index that does not fit; the test above prevents that.
    base::TStringList settings;
    settings.SetText(text);
    CheckIndexFits(settings, folder.Dir(), findings);
  }
  return findings;
}

int PrintFindings(const std::vector<TFinding>& findings, const std::string& file, std::ostream& out) {
  int errors = 0;
  for (const TFinding& finding : findings) {
    out << file;
    if (finding.Line > 0) out << ":" << finding.Line;
    out << (finding.Level == TFinding::flError ? ": error: " : ": warning: ");
    if (!finding.Key.empty()) out << finding.Key << ": ";
    out << finding.Text;
    if (!finding.Hint.empty()) out << " (" << finding.Hint << ")";
    out << "\n";
    // The comparison adds 1 for an error and 0 for a warning; warnings alone therefore return 0.
    errors += finding.Level == TFinding::flError;
  }
  return errors;
}

// Without errors, one line of what the saver holds follows the warnings.
int CheckFile(const std::string& path, const std::string& mediaDir, TScreenSize screen, std::ostream& out) {
  const TFileStatus file = StatusOf(path);
  // The size decides what the file is: beyond the index offset it is taken for a built saver, up
  // to and including it for a settings text.
  if (file.Size > format::kIndexOffset) {
    if (!mediaDir.empty()) throw EPackError("--media-dir is for a settings text; a built saver holds its items");
    const int errors = PrintFindings(CheckPackage(path), path, out);
    if (errors == 0) {
      TPackageFile package(path);
      const base::TStringList index = package.Index();
      base::TStringList settings;
      // StrToInt can be used without a test here: CheckPackage has raised already if DataPointer
      // was no number inside the file.
      settings.SetText(package.TextAt(base::StrToInt(index.Values(format::kDataPointerKey)), kMaxSettingsBytes));
      out << path << ": " << ContentsLine(settings, TPackageItems(package, index), screen) << "\n";
    }
    return errors;
  }
  std::ifstream in;
  if (file.Regular) in.open(path, std::ios::binary);
  if (!in.is_open()) throw EPackError("cannot read " + path + ": " + OpenProblem(file));
  std::ostringstream text;
  text << in.rdbuf();
  // Without --media-dir the items are looked for beside the settings file, the same default that
  // build has.
  const TMediaFolder folder(mediaDir.empty() ? FolderOf(path) : mediaDir);
  const int errors = PrintFindings(CheckSettings(text.str(), folder), path, out);
  if (errors == 0) {
    base::TStringList settings;
    settings.SetText(text.str());
    out << path << ": " << ContentsLine(settings, folder, screen) << "\n";
  }
  return errors;
}

}  // namespace saverpack
