/*
 * Checks the registry store through the files it leaves on disk. The fixture supplies a temporary
 * configuration folder and one saver's key path, and the tests open that key with one TRegistry
 * and mostly read it back with another, so values have to pass through the .reg file. Failures are
 * compared as message text, which RegistryError takes from the exception.
 */
#include "package/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/keys.h"

namespace {

namespace fs = std::filesystem;
using package::TRegistry;

std::string Text(const std::string& path) {
  const auto bytes = testhelpers::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Catches ERegistryException alone, so an exception of another type escapes and fails the test. An
// action that raises nothing yields "no error", which matches none of the expected messages.
std::string RegistryError(const std::function<void()>& action) {
  try {
    action();
  } catch (const base::ERegistryException& e) {
    return e.Message();
  }
  return "no error";
}

class RegistryTest : public ::testing::Test {
protected:
  // The name goes into the path unchanged, so this suits plain names; the test with path-like
  // names scans the folders instead.
  std::string KeyFile(const std::string& saverName) const {
    return dirs_.ConfigHome() + "/screensaver/registry/Software/ScreenSaver/" + saverName + ".reg";
  }

  // GoogleTest builds a new fixture for each test, so no test sees another's keys.
  testhelpers::TempDirs dirs_;
  const std::string key_ = package::PrefsKeyPathOf("Ririzave Vedez");
};

TEST_F(RegistryTest, AbsentKeyIsNeitherFoundNorCreatedByReaders) {
  TRegistry prefs;
  EXPECT_FALSE(prefs.KeyExists(key_));
  // The second argument says whether a missing key may be created.
  EXPECT_FALSE(prefs.OpenKey(key_, false));
  EXPECT_EQ(prefs.CurrentPath(), "");
  EXPECT_EQ(RegistryError([&] { prefs.ReadBool("BgFullScreen"); }), "Failed to get data for 'BgFullScreen'");
  EXPECT_EQ(RegistryError([&] { prefs.WriteBool("AudioMute", true); }), "Failed to set data for 'AudioMute'");
  // Even the refused write must not leave an empty folder behind.
  EXPECT_FALSE(fs::exists(dirs_.ConfigHome())) << "nothing written";
}

TEST_F(RegistryTest, DialogOkWritesDwordValuesTheSaverReadsBack) {
  {
    TRegistry dialog;
    ASSERT_TRUE(dialog.OpenKey(key_, true));
    EXPECT_EQ(dialog.CurrentPath(), "Software\\ScreenSaver\\Ririzave Vedez");
    dialog.WriteBool("BgFullScreen", true);
    dialog.WriteBool("AudioMute", false);
    dialog.WriteInteger(package::Key("Option8Logo", 0), 250);
    dialog.WriteInteger(package::Key("Option3Logo", 0), -3);
    dialog.WriteInteger("option8logo0", 300);  // names match without case: replaces the value
    dialog.CloseKey();
  }
  // Lines stand in the order of first writing. The replaced value keeps its place and first
  // spelling and holds 300, which is 0x12c; -3 is stored as its 32-bit two's complement, fffffffd.
  EXPECT_EQ(Text(KeyFile("Ririzave Vedez")),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\r\n"
            "\"BgFullScreen\"=dword:00000001\r\n"
            "\"AudioMute\"=dword:00000000\r\n"
            "\"Option8Logo0\"=dword:0000012c\r\n"
            "\"Option3Logo0\"=dword:fffffffd\r\n\r\n");

  TRegistry saver;
  EXPECT_TRUE(saver.KeyExists(key_));
  ASSERT_TRUE(saver.OpenKey(key_, false));
  EXPECT_TRUE(saver.ReadBool("BgFullScreen"));
  EXPECT_FALSE(saver.ReadBool("AudioMute"));
  EXPECT_EQ(saver.ReadInteger("Option8Logo0"), 300);
  EXPECT_EQ(saver.ReadInteger("Option3Logo0"), -3);
  EXPECT_FALSE(saver.KeyExists(package::PrefsKeyPathOf("Renamed"))) << "another file name, no preferences";
}

TEST_F(RegistryTest, ValuesThatAreMissingOrOfAnotherTypeRaise) {
  fs::create_directories(fs::path(KeyFile("Ririzave Vedez")).parent_path());
  // Written by hand with bare line feeds, where the store itself writes CR LF, so the reader has
  // to take both.
  testhelpers::WriteFileBytes(KeyFile("Ririzave Vedez"),
                              testhelpers::BytesOf("Windows Registry Editor Version 5.00\n\n"
                                                   "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\n"
                                                   "\"AudioMute\"=dword:00000007\n"
                                                   "\"Option8Logo0\"=\"fast\"\n"));
  TRegistry saver;
  ASSERT_TRUE(saver.OpenKey(key_, false));
  EXPECT_TRUE(saver.ReadBool("AudioMute")) << "any non-zero value is true";
  EXPECT_EQ(RegistryError([&] { saver.ReadInteger("Option3Logo1"); }), "Failed to get data for 'Option3Logo1'");
  EXPECT_EQ(RegistryError([&] { saver.ReadInteger("Option8Logo0"); }), "Invalid data type for 'Option8Logo0'");

  saver.WriteInteger("Option8Logo0", 100);  // writing repairs it
  EXPECT_EQ(saver.ReadInteger("Option8Logo0"), 100);
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredRaises) {
  TRegistry dialog;
  ASSERT_TRUE(dialog.OpenKey(key_, true));
  // The key file's place taken by a folder: the rename over it fails.
  fs::remove(KeyFile("Ririzave Vedez"));
  // create_directory does not replace a file, so the key file has to go first.
  fs::create_directory(KeyFile("Ririzave Vedez"));
  EXPECT_EQ(RegistryError([&] { dialog.WriteInteger("Option4Logo0", 2); }), "Failed to set data for 'Option4Logo0'");
}

TEST_F(RegistryTest, KeysResolveFromTheRootOrFromTheOpenKey) {
  TRegistry reg;
  // The outer backslashes are dropped from the current path.
  ASSERT_TRUE(reg.OpenKey("\\Software\\ScreenSaver\\", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ScreenSaver");
  // Without a leading backslash the name is taken below the open key.
  ASSERT_TRUE(reg.OpenKey("Ririzave Vedez", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ScreenSaver\\Ririzave Vedez");
  EXPECT_TRUE(reg.KeyExists(key_));
  EXPECT_TRUE(fs::exists(KeyFile("Ririzave Vedez")));
}

TEST_F(RegistryTest, AnySaverNameStaysInsideTheStore) {
  // The closing slash keeps a sibling whose name merely begins with "registry" from passing the
  // prefix check.
  const std::string store = fs::weakly_canonical(dirs_.ConfigHome() + "/screensaver/registry").string() + "/";
  for (const char* name : {"..", "../../../outside", "..\\..\\..\\outside", "with blanks.", "Ünï", ""}) {
    TRegistry dialog;
    ASSERT_TRUE(dialog.OpenKey(package::PrefsKeyPathOf(name), true)) << name;
    dialog.WriteBool("AudioMute", true);
    TRegistry saver;
    ASSERT_TRUE(saver.OpenKey(package::PrefsKeyPathOf(name), false)) << name;
    EXPECT_TRUE(saver.ReadBool("AudioMute")) << name;
  }
  // Scans the whole temporary root, so a file that left the store but stayed under this root is
  // found.
  for (const auto& entry : fs::recursive_directory_iterator(dirs_.Root()))
    if (entry.is_regular_file()) {
      EXPECT_TRUE(fs::weakly_canonical(entry.path()).string().starts_with(store)) << entry.path();
    }
}

}  // namespace
