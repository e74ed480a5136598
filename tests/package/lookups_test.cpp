/*
 * Checks how values are looked up in an opened package and how the bytes of an item are cut out of
 * it, then two helpers that need no package, SaverNameOf and Key. Each fixture test describes a
 * package with PackageWriter; Open writes it to a temporary Saver.scr and loads it into package_.
 * Tests that go through several packages reuse package_ and close it between them.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/package.h"
#include "package/savername.h"
#include "platform/files.h"

namespace {

namespace keys = package::keys;
using package::TPackage;
using package::TPackageHold;
using testhelpers::BytesOf;
using testhelpers::PackageWriter;

class LookupTest : public ::testing::Test {
protected:
  // Memory is the default hold; the locked one is asked for where both ways of reading have to
  // give the same bytes.
  void Open(const PackageWriter& writer, TPackageHold hold = TPackageHold::phMemory) {
    package_.Open(writer.WriteTo(dirs_.Path("Saver.scr")), platform::SystemDir(), hold);
  }

  testhelpers::TempDirs dirs_;
  TPackage package_;
};

TEST_F(LookupTest, NamesMatchWithoutCaseAndTheFirstLineWins) {
  // The two setting names differ in case alone, so the 3 proves both rules at once: the names
  // match, and the earlier line is taken.
  Open(PackageWriter().Setting("bgimgcount", "3").Setting("BgImgCount", "4").IndexLine("configpointer=12"));
  EXPECT_EQ(package_.SettingInt(keys::BgImgCount), 3);
  EXPECT_EQ(package_.IndexInt("ConfigPointer"), 12);
  // A missing key reads as empty text and is not an error.
  EXPECT_EQ(package_.SettingText(keys::Text1), "");
}

// Each value once under a key that is on only for "true" and once under one on unless "false".
TEST_F(LookupTest, SwitchesAreOnForExactlyTrueOrForAnythingButFalse) {
  struct Case {
    const char* value;
    bool isTrue, isOn;
  } cases[] = {{"true", true, true},  {"True", false, true}, {"true ", false, true},
               {" true", false, true}, {"false", false, false}, {"False", false, true},
               {"1", false, true}};
  // Both comparisons are exact, without case folding or trimming. "True" is not "true", so the
  // first switch is off, but it is not "false" either, so the second is on.
  for (const Case& c : cases) {
    Open(PackageWriter().Setting("BgTiled0", c.value).Setting("StartUpImage", c.value));
    EXPECT_EQ(package_.SettingIsTrue(keys::BgTiled, 0), c.isTrue) << c.value;
    EXPECT_EQ(package_.SettingIsOn(keys::StartUpImage), c.isOn) << c.value;
    package_.Close();
  }
  Open(PackageWriter());
  EXPECT_FALSE(package_.SettingIsTrue(keys::BgTiled, 0));
  EXPECT_TRUE(package_.SettingIsOn(keys::StartUpImage)) << "a missing key is not \"false\"";
}

TEST_F(LookupTest, SettingIntConvertsOrNamesTheValue) {
  // A leading blank and a $ for hexadecimal ($A = 10) are accepted, a trailing blank is not.
  Open(PackageWriter()
           .Setting("BgPosX0", " 3")
           .Setting("BgPosX1", "3 ")
           .Setting("BgPosX2", "$A")
           .Setting("BgPosX3", "-1"));
  EXPECT_EQ(package_.SettingInt(keys::BgPosX, 0), 3);
  EXPECT_EQ(package_.SettingInt(keys::BgPosX, 2), 10);
  EXPECT_EQ(package_.SettingInt(keys::BgPosX, 3), -1);
  std::int32_t value = 0;
  // The Try form reports a bad value through its result, where SettingInt throws.
  EXPECT_FALSE(package_.TrySettingInt(keys::BgPosX, 1, value));
  EXPECT_TRUE(package_.TrySettingInt(keys::BgPosX, 3, value) && value == -1);
  // BgPosX4 is not among the settings, so its text is empty and the message quotes ''.
  for (auto [number, message] : {std::pair{1, "'3 ' is not a valid integer value"},
                                 std::pair{4, "'' is not a valid integer value"}}) {
    try {
      package_.SettingInt(keys::BgPosX, number);
      ADD_FAILURE() << number;
    } catch (const base::EConvertError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST_F(LookupTest, CopyPackageItemCutsTheItemOut) {
  // The five bytes of "first" start at 630000, which puts "second" at 630005. EmptyPointer names
  // that same offset, so the copy with size 0 also shows that the offset then plays no part.
  const PackageWriter writer = PackageWriter()
                                   .Item("AudioPointer0", "AudioCount0", BytesOf("first"))
                                   .Item("BgPointer0", "BgSize0", BytesOf("second"))
                                   .IndexLine("EmptyPointer=630005")
                                   .IndexLine("EmptySize=0");
  for (auto hold : {TPackageHold::phMemory, TPackageHold::phLockedFile}) {
    Open(writer, hold);
    base::TMemoryStream item;
    package_.CopyPackageItem("BgPointer0", "BgSize0", item);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.Memory()), 6), "second");
    EXPECT_EQ(item.Size(), 6);

    base::TMemoryStream whole;  // a size of 0 copies the whole package
    package_.CopyPackageItem("EmptyPointer", "EmptySize", whole);
    EXPECT_EQ(whole.Size(), static_cast<std::int64_t>(writer.Build().size()));
    package_.Close();
  }
}

// Offsets and sizes come from the package and cannot be trusted.
TEST_F(LookupTest, CopyPackageItemRefusesItemsOutsideThePackageBeforeCopying) {
  const std::int64_t end = 630000 + 4 + 15;  // the item, then "Filler=abcdef" with CR LF
  struct Case {
    std::string offset, size;
    const char* message;
  } cases[] = {
      {"630000", "-1", "Stream read error"},
      {"-1", "4", "Stream read error"},
      {"-2147483648", "4", "Stream read error"},
      {std::to_string(end - 2), "3", "Stream read error"},
      {std::to_string(end + 10), "1", "Stream read error"},
      {"630000", "2147483647", "Stream read error"},
      {"", "4", "'' is not a valid integer value"},
      {"x", "y", "'x' is not a valid integer value"},
      {"630000", "4 ", "'4 ' is not a valid integer value"},
  };
  // In the row with x and y the message names 'x', so the offset is converted before the size.
  for (const auto& c : cases) {
    Open(PackageWriter()
             .Item("ItemPointer", "ItemSize", BytesOf("item"))
             .RawIndex("P=" + c.offset + "\r\nS=" + c.size + "\r\nDataPointer=630004\r\n")
             .Setting("Filler", "abcdef"));
    // Confirms the sum above, since some rows are built from it: 3 bytes from end - 2 reach one
    // byte past the last.
    ASSERT_EQ(package_.PackageStream()->Size(), end);
    base::TMemoryStream destination;
    try {
      package_.CopyPackageItem("P", "S", destination);
      ADD_FAILURE() << c.offset << " " << c.size;
    } catch (const base::Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.offset << " " << c.size;
    }
    // The range is checked before the first byte is written, so a refused copy leaves the
    // destination empty and not half filled.
    EXPECT_EQ(destination.Size(), 0) << c.offset << " " << c.size;
  }
}

// The last four characters go whatever they are, with no search for a dot: Saver.s loses "er.s"
// and becomes Sav. A name of four characters or fewer becomes empty.
TEST(SaverNameOf, DropsTheFolderAndTheLastFourCharacters) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/usr/lib/savers/Ririzave Vedez.scr", "Ririzave Vedez"},
      {"/x/Saver.scr", "Saver"},
      {"/x/Saver.s", "Sav"},
      {"/x/Saver", "S"},
      {"/x/.scr", ""},
      {"/x/a.b", ""},
      {"Local.scr", "Local"},
      {"/x/dots.in.name.scr", "dots.in.name"},
      {"/x/abcdef/", "abc"},  // the last character is never taken for the separator
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(package::SaverNameOf(c.path), c.name) << c.path;
}

TEST(SaverNameOf, EndsFoldersAtTheSystemsSeparators) {
  // The expected names depend on the system. Where the backslash is no separator, the first path
  // is one long name that loses just its .scr, and the second is cut at its single slash.
  const bool backslash = platform::kPathSeparators.find('\\') != std::string_view::npos;
  EXPECT_EQ(package::SaverNameOf(R"(C:\Windows\System32\Demo.scr)"), backslash ? "Demo" : R"(C:\Windows\System32\Demo)");
  EXPECT_EQ(package::SaverNameOf(R"(C:\Savers/Mixed\Demo.scr)"), backslash ? "Demo" : R"(Mixed\Demo)");
  EXPECT_EQ(package::SaverNameOf("C:/Savers/Demo.scr"), "Demo");
}

// Numbers are written without padding and the parts joined without a separator; a number may be an
// int or a std::size_t.
TEST(Key, JoinsTextAndDecimalNumbers) {
  EXPECT_EQ(package::Key("TransitionType", 2, "Logo", 0), "TransitionType2Logo0");
  EXPECT_EQ(package::Key("BgPointer", 10), "BgPointer10");
  EXPECT_EQ(package::Key("Option3Logo", std::size_t{9}), "Option3Logo9");
  EXPECT_EQ(package::Key(std::string("Image"), 0, "Logo", 11), "Image0Logo11");
}

}  // namespace
