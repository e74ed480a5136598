// saverpack check against the mistakes authors make: a complete saver passes without a finding,
// and each mistake, made alone, gives the finding that names it.
#include "saverpack/check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "helpers/jpeg_writer.h"
#include "helpers/media_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/keys.h"
#include "backends/sim/png.h"

namespace {

using package::Key;
using saverpack::TFinding;
using testhelpers::Bytes;

// A settings text kept in order, each key once.
class Settings {
public:
  // Matches keys exactly, including letter case and spaces, so "bgimgcount" or "Quality " finds no
  // match and is appended as a new line at the end. The cases for a repeated key and for spaces
  // around the equals sign depend on this. Returns the object itself so that calls can be chained.
  Settings& Set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : lines_)
      if (k == key) {
        // Overwrites in place, so a changed value keeps its line and the line numbers expected by
        // the tests still hold.
        v = value;
        return *this;
      }
    lines_.emplace_back(key, value);
    return *this;
  }
  // Closes the gap as well: each later setting moves up one line in Text(). A key that isn't there
  // changes nothing.
  Settings& Remove(const std::string& key) {
    std::erase_if(lines_, [&](const auto& line) { return line.first == key; });
    return *this;
  }
  // Keeps the value and the position, so the misspelt key stands on the very line where the right
  // one was. It doesn't look whether the new name is already in use; renaming to an existing key
  // would break the rule of one line for each key.
  Settings& Rename(const std::string& key, const std::string& to) {
    for (auto& [k, v] : lines_)
      if (k == key) k = to;
    return *this;
  }
  std::string Text() const {
    std::string text = "; a test saver\r\n";
    for (const auto& [k, v] : lines_) text += k + "=" + v + "\r\n";
    return text;
  }

private:
  // A vector rather than a map, because insertion order decides the line numbers that findings
  // report.
  std::vector<std::pair<std::string, std::string>> lines_;
};

// Two backgrounds, two logos of one picture each, one track, a start-up and an information
// picture: everything the saver reads, each value in range.
Settings CompleteSaver() {
  Settings s;
  s.Set("StartUpImage", "true").Set("StartUpFile", "start.jpg").Set("StartUpDisplayTime", "2000");
  s.Set("StartUpTransitionSpeed", "25").Set("StartUpTransitionType", "0").Set("Quality", "false");
  s.Set("ConfigBitmap", "info.jpg").Set("ShowGeneral", "false").Set("AllowBgFullScreen", "true");
  s.Set("TextUnderBitmap", "A test").Set("Text1", "Test").Set("Text2", "").Set("Text3", "").Set("Text4", "");
  // The count has to agree with the loop below, which writes indexes 0 and 1; a count of 3 would
  // make BgFileName2 missing, and a count of 1 would leave BgImgSpeed1 unread.
  s.Set("BgEnabled", "true").Set("BgImgCount", "2");
  for (int n = 0; n < 2; ++n) {
    s.Set(Key("BgFileName", n), "bg.jpg");
    // Only the first entry spells out std::pair: it fixes the element type of the list, and the
    // bare braces after it convert to that type.
    for (const auto& [key, value] : {std::pair{"BgImgSpeed", "25"}, {"BgImgTrnTime", "4000"}, {"BgTranstype", "3"},
                                     {"BgPosX", "0"}, {"BgPosY", "0"}, {"BgBlockX", "10"}, {"BgBlockY", "10"},
                                     {"BgColorR", "0"}, {"BgColorG", "0"}, {"BgColorB", "0"}, {"UseFullScreen", "false"},
                                     {"BgTiled", "false"}, {"BgMoved", "false"}, {"BgHV", "false"}})
      s.Set(Key(key, n), value);
  }
  s.Set("ImageScr", "true").Set("NumberOfLogos", "2");
  for (int i = 0; i < 2; ++i) {
    for (const auto& [key, value] :
         {std::pair{"BigWidthLogo", "40"}, {"BigHeightLogo", "30"}, {"NumberLogo", "1"}, {"EffectLogo", "1"},
          {"Option1Logo", "0"}, {"Option2Logo", "0"}, {"Option3Logo", "2"}, {"Option4Logo", "2"}, {"Option5Logo", "0"},
          {"Option6Logo", "0"}, {"Option7Logo", "0"}, {"Option8Logo", "40"}, {"LogoMaskEnabled", "false"}})
      s.Set(Key(key, i), value);
    // Picture keys carry two indexes, the picture's and then the logo's: picture 0 of logo 1 is
    // ImageFile0Logo1. The picture index stays 0 because NumberLogo is 1.
    s.Set(Key("ImageFile", 0, "Logo", i), "logo.jpg");
    for (const auto& [key, value] : {std::pair{"TransitionType", "0"}, {"TransitionSpeed", "25"},
                                     {"DisplayTime", "3000"}, {"LogoWidth", "40"}, {"LogoHeight", "30"}})
      s.Set(Key(key, 0, "Logo", i), value);
  }
  s.Set("VideoScr", "false");
  s.Set("AudioEnabled", "true").Set("AudioNo", "1").Set("AudioFile0", "tune.mid").Set("TimeBetweenTracks0", "2");
  return s;
}

// The test framework builds a new fixture for each test, so each one starts with its own folder
// and a full set of media files.
struct Check : testing::Test {
  testhelpers::TempDirs dirs;

  // Writes the good files that CompleteSaver names, plus the ones that only single mistakes refer
  // to: small-info.jpg, cmyk.jpg, 12bit.jpg and photo.png. The 311 x 69 of info.jpg is the size
  // the dialog shows, so it raises no warning, while 200 x 100 does.
  Check() {
    Media("start.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(64, 48)));
    Media("info.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(311, 69)));
    Media("bg.jpg", testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(80, 60)));
    Media("logo.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(40, 30)));
    Media("small-info.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(200, 100)));
    testhelpers::JpegOptions cmyk;
    cmyk.cmyk = true;
    Media("cmyk.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(16, 16), cmyk));
    Media("12bit.jpg", TwelveBitJpeg());
    Media("tune.mid", testhelpers::MidiFile({}));
    platform::sim::WritePng(testhelpers::PatternBitmap(16, 16), dirs.Path("photo.png"));
  }
  void Media(const std::string& name, const Bytes& bytes) { testhelpers::WriteFileBytes(dirs.Path(name), bytes); }

  // The frame header claims 12 bits a sample, as a 12-bit JPEG's does.
  static Bytes TwelveBitJpeg() {
    Bytes bytes = testhelpers::EncodeJpeg(testhelpers::PatternBitmap(16, 16));
    // In a baseline frame header the marker takes two bytes and the segment length two more, so
    // the sample precision is at offset 4. The picture data stays as encoded; only the claim
    // changes.
    bytes[testhelpers::FindMarker(bytes, 0xC0) + 4] = 12;
    return bytes;
  }

  // The settings go in as text and are never written to disk; only the media files they name are
  // looked up in the folder.
  std::vector<TFinding> Findings(const Settings& settings) {
    return saverpack::CheckSettings(settings.Text(), saverpack::TMediaFolder(dirs.Root()));
  }
};

std::string Describe(const std::vector<TFinding>& findings) {
  std::ostringstream out;
  saverpack::PrintFindings(findings, "Test.txt", out);
  return out.str();
}

TEST_F(Check, ACompleteSaverHasNoFindings) {
  const std::vector<TFinding> findings = Findings(CompleteSaver());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST_F(Check, EachMistakeGivesTheFindingThatNamesIt) {
  struct Case {
    const char* mistake;
    std::function<void(Settings&)> make;
    TFinding::TLevel level;
    // The key the finding reports, which need not be the one changed: with NumberOfLogos at 3, the
    // third logo has index 2 and BigWidthLogo2 is reported.
    std::string key;
    std::string text;  // a part of the finding's text and hint
  };
  using L = TFinding;
  // Line numbers in the texts count from the comment line of Text(). EffectLogo0 is on 53:
  // BgImgCount is on 17, two backgrounds of 15 keys fill 18 to 47, ImageScr and NumberOfLogos take
  // 48 and 49, and the logo's fourth key follows at 53.
  const Case cases[] = {
      {"a typo in a count, told with the count it leaves out",
       [](Settings& s) { s.Rename("BgImgCount", "BgImgCont"); }, L::flError, "BgImgCount",
       "missing: the saver reads it and stops with \"'' is not a valid integer value\"; line 17 has BgImgCont instead"},
      {"more logos than are described", [](Settings& s) { s.Set("NumberOfLogos", "3"); }, L::flError, "BigWidthLogo2",
       "missing"},
      {"a typo in a logo key, told with the key it leaves out",
       [](Settings& s) { s.Rename("EffectLogo0", "EfectLogo0"); }, L::flError, "EffectLogo0",
       "line 53 has EfectLogo0 instead, which the saver ignores"},
      {"a typo that leaves no key out", [](Settings& s) { s.Set("EfectLogo0", "1"); }, L::flWarning, "EfectLogo0",
       "did you mean EffectLogo0?"},
      {"no track count", [](Settings& s) { s.Remove("AudioNo"); }, L::flError, "AudioNo", "missing"},
      {"a PNG as a background", [](Settings& s) { s.Set("BgFileName1", "photo.png"); }, L::flError, "BgFileName1",
       "the saver cannot decode it"},
      {"a CMYK JPEG as a background", [](Settings& s) { s.Set("BgFileName0", "cmyk.jpg"); }, L::flError,
       "BgFileName0", "the saver cannot decode it"},
      {"a 12-bit JPEG as a background", [](Settings& s) { s.Set("BgFileName0", "12bit.jpg"); }, L::flError,
       "BgFileName0", "the saver cannot decode it"},
      {"a PNG as a logo picture", [](Settings& s) { s.Set("ImageFile0Logo1", "photo.png"); }, L::flError,
       "ImageFile0Logo1", "the saver cannot decode it"},
      {"a switch with a capital letter", [](Settings& s) { s.Set("BgEnabled", "True"); }, L::flWarning, "BgEnabled",
       "'True' is neither \"true\" nor \"false\": it counts as off"},
      {"an unknown key", [](Settings& s) { s.Set("Colour", "red"); }, L::flWarning, "Colour", "unknown key"},
      {"a count above the files named", [](Settings& s) { s.Set("BgImgCount", "3"); }, L::flError, "BgFileName2",
       "no file is named for it"},
      {"a count below the pictures described", [](Settings& s) { s.Set("BgImgCount", "1"); }, L::flWarning,
       "BgImgSpeed1", "not read: BgImgCount is 1"},
      {"an information picture of another size", [](Settings& s) { s.Set("ConfigBitmap", "small-info.jpg"); },
       L::flWarning, "ConfigBitmap", "200 x 100: the dialog shows it stretched to 311 x 69"},
      {"a logo box larger than a small screen", [](Settings& s) { s.Set("BigWidthLogo1", "2000"); }, L::flWarning,
       "BigWidthLogo1", "larger than a 1024 x 768 screen"},
      {"a transition type out of range", [](Settings& s) { s.Set("BgTranstype0", "39"); }, L::flError, "BgTranstype0",
       "39: there is no such transition: the slideshow stalls on this picture for good"},
      {"a motion kind out of range", [](Settings& s) { s.Set("EffectLogo1", "7"); }, L::flError, "EffectLogo1",
       "7: there is no such motion kind: the logo stands still"},
      {"a motion kind that stays put", [](Settings& s) { s.Set("EffectLogo0", "6"); }, L::flWarning, "EffectLogo0",
       "never gets a target"},
      {"a number that is not one", [](Settings& s) { s.Set("BgImgSpeed0", "fast"); }, L::flError, "BgImgSpeed0",
       "'fast' is not a valid integer value"},
      {"a pause the track timer cannot hold", [](Settings& s) { s.Set("TimeBetweenTracks0", "100"); }, L::flWarning,
       "TimeBetweenTracks0", "100 s becomes 34.6 s: the pause timer holds at most 65.5 s"},
      {"a track the saver has no player for", [](Settings& s) { s.Set("AudioFile0", "tune.midi"); }, L::flError,
       "AudioFile0", "'idi'"},
      {"a key given twice", [](Settings& s) { s.Set("bgimgcount", "2"); }, L::flWarning, "bgimgcount",
       "given again: the saver reads line"},
      {"spaces around the equals sign", [](Settings& s) { s.Set("Quality ", " true"); }, L::flWarning, "Quality ",
       "no spaces around"},
  };
  for (const Case& c : cases) {
    // Starts afresh for each case, so one mistake can't hide or cause the finding of another.
    Settings settings = CompleteSaver();
    c.make(settings);
    const std::vector<TFinding> findings = Findings(settings);
    // One matching finding is enough, since a single mistake may bring others with it. Text and
    // hint are joined as they are printed, so the expected part may come from either.
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const TFinding& f) {
      return f.Level == c.level && f.Key == c.key && (f.Text + " (" + f.Hint + ")").find(c.text) != std::string::npos;
    });
    // Doesn't stop the loop: the remaining cases still run, and the message lists the findings
    // that did come.
    EXPECT_TRUE(found) << c.mistake << ": no " << (c.level == L::flError ? "error" : "warning") << " for " << c.key
                       << " with \"" << c.text << "\" among\n"
                       << Describe(findings);
  }
}

TEST_F(Check, AnIndexThatDoesNotFitIsAnError) {
  Settings settings = CompleteSaver();
  settings.Set("AudioNo", "250");
  // Index 0 overwrites the track already there and the others are appended. Together with the
  // start-up picture, the information picture, two backgrounds and two logo pictures, 250 tracks
  // make the 256 items expected below, although they all name the same file.
  for (int n = 0; n < 250; ++n) settings.Set(Key("AudioFile", n), "tune.mid").Set(Key("TimeBetweenTracks", n), "1");
  const std::vector<TFinding> findings = Findings(settings);
  // Must stop the test on failure, because the next line reads the first finding.
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_THAT(findings[0].Text, testing::StartsWith("the index of 256 items takes"));
}

TEST_F(Check, ASaverWhoseFileNameLacksItsExtensionIsWarnedOf) {
  EXPECT_FALSE(saverpack::CheckSaverFileName("/savers/MyPhotos.scr"));
  EXPECT_FALSE(saverpack::CheckSaverFileName("MyPhotos.SCR"));
  const auto finding = saverpack::CheckSaverFileName("/savers/MyPhotos");
  ASSERT_TRUE(finding);
  // The name without its last four characters, the length of ".scr": "MyPhotos" leaves "MyPh".
  EXPECT_THAT(finding->Text, testing::HasSubstr("'MyPh'"));
  EXPECT_EQ(finding->Hint, "name the file MyPhotos.scr");
}

TEST_F(Check, PrintsEachFindingWithItsLineKeyAndHint) {
  Settings settings = CompleteSaver();
  settings.Set("BgEnabled", "True");
  std::ostringstream out;
  // A lone warning gives a result of 0. "Test.txt" is only the label put before each line number;
  // the settings come from memory.
  EXPECT_EQ(saverpack::PrintFindings(Findings(settings), "Test.txt", out), 0);
  EXPECT_EQ(out.str(), "Test.txt:16: warning: BgEnabled: 'True' is neither \"true\" nor \"false\": it counts as off "
                       "(write true or false, in small letters)\n");
}

}  // namespace
