/*
 * Runs package::TRegistry against real key files under a temporary configuration folder, checking
 * what the calls return or raise and the bytes left on disk. A key is opened, with or without
 * leave to create it, then read and written through that one object, and its values reach the .reg
 * file when the key is closed or the object goes away. The tests therefore use a second TRegistry,
 * or the file's text, to see what was stored. Failures are compared by message, which names the
 * value concerned.
 */
#include "package/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/keys.h"

namespace {

namespace fs = std::filesystem;
using package::TRegistry;

// Reads raw bytes, so the \r\n line ends of a written file take part in the comparisons.
std::string Text(const std::string& path) {
  const auto bytes = testhelpers::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Turns a registry exception into its message so that a test can compare it as a value. An action
// that raises nothing gives "no error", which makes a missing exception show up as a plain
// mismatch; an exception of another type is not caught here and fails the test.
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
  // The path follows the key: each part of Software\ScreenSaver becomes a folder and the last part
  // names the file.
  std::string KeyFile(const std::string& saverName) const {
    return dirs_.ConfigHome() + "/screensaver/registry/Software/ScreenSaver/" + saverName + ".reg";
  }

  testhelpers::TempDirs dirs_;
  const std::string key_ = package::PrefsKeyPathOf("Ririzave Vedez");
};

TEST_F(RegistryTest, AbsentKeyIsNeitherFoundNorCreatedByReaders) {
  TRegistry prefs;
  EXPECT_FALSE(prefs.KeyExists(key_));
  EXPECT_FALSE(prefs.OpenKey(key_, false));
  EXPECT_EQ(prefs.CurrentPath(), "");
  // With no key open, reading and writing both raise; neither falls back to a default or opens the
  // key by itself.
  EXPECT_EQ(RegistryError([&] { prefs.ReadBool("BgFullScreen"); }), "Failed to get data for 'BgFullScreen'");
  EXPECT_EQ(RegistryError([&] { prefs.WriteBool("AudioMute", true); }), "Failed to set data for 'AudioMute'");
  EXPECT_FALSE(fs::exists(dirs_.ConfigHome())) << "nothing written";
}

TEST_F(RegistryTest, DialogOkWritesDwordValuesTheSaverReadsBack) {
  {
    TRegistry dialog;
    // The second argument allows a key that does not exist yet. The reader further down passes
    // false and relies on the file this block leaves.
    ASSERT_TRUE(dialog.OpenKey(key_, true));
    EXPECT_EQ(dialog.CurrentPath(), "Software\\ScreenSaver\\Ririzave Vedez");
    dialog.WriteBool("BgFullScreen", true);
    dialog.WriteBool("AudioMute", false);
    dialog.WriteInteger(package::Key("Option8Logo", 0), 250);
    dialog.WriteInteger(package::Key("Option3Logo", 0), -3);
    dialog.WriteInteger("option8logo0", 300);  // names match without case: replaces the value
    dialog.CloseKey();
  }
  // Booleans are stored as dwords 1 and 0, and 300 becomes 0000012c. A negative number is stored
  // in two's complement, so -3 becomes fffffffd. The value written again as "option8logo0" keeps
  // its first place and its first spelling; no second line is added.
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
  // This hand-made file ends its lines with \n alone, which the reader takes as well as the \r\n
  // it writes. It holds a dword that is neither 0 nor 1 and a text where a number is wanted.
  testhelpers::WriteFileBytes(KeyFile("Ririzave Vedez"),
                              testhelpers::BytesOf("Windows Registry Editor Version 5.00\n\n"
                                                   "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\n"
                                                   "\"AudioMute\"=dword:00000007\n"
                                                   "\"Option8Logo0\"=\"fast\"\n"));
  TRegistry saver;
  ASSERT_TRUE(saver.OpenKey(key_, false));
  EXPECT_TRUE(saver.ReadBool("AudioMute")) << "any non-zero value is true";
  // A missing value and a value of the wrong type give different messages, so a caller can tell
  // them apart.
  EXPECT_EQ(RegistryError([&] { saver.ReadInteger("Option3Logo1"); }), "Failed to get data for 'Option3Logo1'");
  EXPECT_EQ(RegistryError([&] { saver.ReadInteger("Option8Logo0"); }), "Invalid data type for 'Option8Logo0'");

  saver.WriteInteger("Option8Logo0", 100);  // writing repairs it
  EXPECT_EQ(saver.ReadInteger("Option8Logo0"), 100);
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredRaisesWhenTheKeyCloses) {
  TRegistry dialog;
  ASSERT_TRUE(dialog.OpenKey(key_, true));
  // Both writes succeed here because they are only held in memory; the folder made afterwards gets
  // in the way when the key closes. The error then names the first value written, Option4Logo0,
  // and not the last.
  dialog.WriteInteger("Option4Logo0", 2);
  dialog.WriteInteger("Option3Logo0", 2);
  // The key file's place taken by a folder: the rename over it fails.
  fs::create_directories(KeyFile("Ririzave Vedez"));
  EXPECT_EQ(RegistryError([&] { dialog.CloseKey(); }), "Failed to set data for 'Option4Logo0'");
  EXPECT_EQ(dialog.CurrentPath(), "") << "closed all the same";
}

// A key file that is there but cannot be read may hold any number of values: writing must not
// replace it with the few values of one write.
TEST_F(RegistryTest, AKeyFileThatCannotBeReadIsNeverReplaced) {
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\r\n";
  for (int i = 0; i < 40; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:00000001\r\n";
  // One file that can be read but is too long, with 1 << 20 (1,048,576) semicolons after its 40
  // values, and one of ordinary size whose permissions forbid reading.
  struct Case {
    const char* why;
    std::string text;
    fs::perms perms;
  } cases[] = {
      {"over the size of any key file", text + std::string(1 << 20, ';') + "\r\n", fs::perms::owner_read | fs::perms::owner_write},
      {"write-only", text, fs::perms::owner_write},
  };
  for (const Case& c : cases) {
    if (c.perms == fs::perms::owner_write && ::geteuid() == 0) continue;  // root reads it all the same
    fs::create_directories(fs::path(KeyFile("Ririzave Vedez")).parent_path());
    testhelpers::WriteFileBytes(KeyFile("Ririzave Vedez"), testhelpers::BytesOf(c.text));
    fs::permissions(KeyFile("Ririzave Vedez"), c.perms);
    {
      TRegistry dialog;
      // Opening succeeds even though the file cannot be read. The failure comes out at the first
      // write or read, and since that write was refused, closing has nothing to store and raises
      // nothing.
      ASSERT_TRUE(dialog.OpenKey(key_, true)) << c.why;
      EXPECT_EQ(RegistryError([&] { dialog.WriteInteger("BgFullScreen", 1); }), "Failed to set data for 'BgFullScreen'") << c.why;
      EXPECT_EQ(RegistryError([&] { dialog.ReadInteger("Value0"); }), "Failed to get data for 'Value0'") << c.why;
      EXPECT_NO_THROW(dialog.CloseKey());
    }
    // Reading is allowed again first, as the comparison below has to open the write-only file.
    fs::permissions(KeyFile("Ririzave Vedez"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Text(KeyFile("Ririzave Vedez")), c.text) << c.why;
  }
}

// A backslash at a value's end continues it only onto a line that can carry on a value: the
// blank line that ends a written file is not one, so rewriting the file keeps the value.
TEST_F(RegistryTest, AValueEndingInABackslashOnTheLastLineKeepsItsBytes) {
  fs::create_directories(fs::path(KeyFile("Ririzave Vedez")).parent_path());
  // The whole file is one line without header, section or line end: a value with no name whose
  // data is a single backslash.
  testhelpers::WriteFileBytes(KeyFile("Ririzave Vedez"), testhelpers::BytesOf("\"\"=\\"));
  // The first round reads the hand-made line, the second the file written by the first. By then
  // the AudioMute line follows the backslash and must still count as a value of its own. The final
  // 00000001 is the second round's number, and the nameless value comes back as @.
  for (int round = 0; round < 2; ++round) {
    TRegistry dialog;
    ASSERT_TRUE(dialog.OpenKey(key_, true));
    dialog.WriteInteger("AudioMute", round);
    dialog.CloseKey();
  }
  EXPECT_EQ(Text(KeyFile("Ririzave Vedez")),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\r\n"
            "@=\\\r\n"
            "\"AudioMute\"=dword:00000001\r\n\r\n");
}

// The key is read once when it opens; a writer's values reach the file together when it
// closes, in one replacement, and a killed writer's temporary file does not stay behind.
TEST_F(RegistryTest, AnOpenKeyIsReadOnceAndWrittenOnceWhenClosed) {
  {
    // No CloseKey here: the values are stored when the object is destroyed at the end of the
    // block. The reader below could not open the key otherwise.
    TRegistry dialog;
    ASSERT_TRUE(dialog.OpenKey(key_, true));
    dialog.WriteBool("BgFullScreen", true);
  }
  const std::string folder = fs::path(KeyFile("Ririzave Vedez")).parent_path().string();
  // Leftovers under the names of temporary files, one without a suffix and two with one. The
  // folder listing at the end expects them gone.
  for (const char* stale : {"/.tmp", "/.tmp-AbC123", "/.tmp-zzzzzz"}) testhelpers::WriteFileBytes(folder + stale, testhelpers::BytesOf("x"));

  TRegistry reader;
  // The reader opens before the writer changes anything, so the two hold separate copies of the
  // key from here on.
  ASSERT_TRUE(reader.OpenKey(key_, false));
  TRegistry dialog;
  ASSERT_TRUE(dialog.OpenKey(key_, true));
  dialog.WriteBool("BgFullScreen", false);
  dialog.WriteInteger("Option8Logo0", 40);
  EXPECT_EQ(dialog.ReadInteger("Option8Logo0"), 40) << "the writer reads what it wrote";
  EXPECT_NE(Text(KeyFile("Ririzave Vedez")).find("\"BgFullScreen\"=dword:00000001"), std::string::npos) << "nothing stored before the close";
  dialog.CloseKey();
  EXPECT_TRUE(reader.ReadBool("BgFullScreen")) << "the reader keeps what the key held when it opened";
  // Closing and opening again is what makes the reader see the stored values.
  reader.CloseKey();
  ASSERT_TRUE(reader.OpenKey(key_, false));
  EXPECT_FALSE(reader.ReadBool("BgFullScreen"));
  EXPECT_EQ(reader.ReadInteger("Option8Logo0"), 40);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Ririzave Vedez.reg"});
}

TEST_F(RegistryTest, KeysResolveFromTheRootOrFromTheOpenKey) {
  TRegistry reg;
  // The backslashes at both ends are dropped from the path. The name without one in the next
  // OpenKey is added to the key that is open, giving Software\ScreenSaver\Ririzave Vedez.
  ASSERT_TRUE(reg.OpenKey("\\Software\\ScreenSaver\\", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ScreenSaver");
  ASSERT_TRUE(reg.OpenKey("Ririzave Vedez", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\ScreenSaver\\Ririzave Vedez");
  EXPECT_FALSE(reg.KeyExists(key_)) << "made when it is closed";
  reg.CloseKey();
  // No value was written, yet closing a key opened for creation still leaves a file for it.
  EXPECT_TRUE(reg.KeyExists(key_));
  EXPECT_TRUE(fs::exists(KeyFile("Ririzave Vedez")));
}

TEST_F(RegistryTest, AnySaverNameStaysInsideTheStore) {
  // Made canonical because the temporary folder may be reached through a symbolic link. The slash
  // at the end keeps a sibling folder whose name merely begins with "registry" from passing the
  // prefix check.
  const std::string store = fs::weakly_canonical(dirs_.ConfigHome() + "/screensaver/registry").string() + "/";
  // The names try parent folders with both kinds of separator, a dot at the end, blanks and
  // letters outside ASCII. Each has to be stored and found again under the same name, so refusing
  // a name would fail as well.
  for (const char* name : {"..", "../../../outside", "..\\..\\..\\outside", "with blanks.", "Ünï", ""}) {
    TRegistry dialog;
    ASSERT_TRUE(dialog.OpenKey(package::PrefsKeyPathOf(name), true)) << name;
    dialog.WriteBool("AudioMute", true);
    dialog.CloseKey();
    TRegistry saver;
    ASSERT_TRUE(saver.OpenKey(package::PrefsKeyPathOf(name), false)) << name;
    EXPECT_TRUE(saver.ReadBool("AudioMute")) << name;
  }
  // Walks the whole temporary root and not just the store, since a file that had got out of the
  // store would not be found inside it.
  for (const auto& entry : fs::recursive_directory_iterator(dirs_.Root()))
    if (entry.is_regular_file()) {
      EXPECT_TRUE(fs::weakly_canonical(entry.path()).string().starts_with(store)) << entry.path();
    }
}

}  // namespace
