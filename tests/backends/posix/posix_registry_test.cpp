/*
 * Checks the registry store, which keeps a key as a text file in the format of registry exports,
 * below the user's configuration folder. Writes merge: values not named in the call stay as they
 * are, so the tests often write an empty list first to create the file and its folders, and then
 * plant their own contents. The tests also cover foreign file forms, two processes writing at
 * once, awkward key names and failing writes.
 */
#include "platform/regstore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

namespace {

namespace fs = std::filesystem;
using platform::TRegKeyPath;
using platform::TRegValue;
using platform::TRegValues;
using testhelpers::BytesOf;

// Returns the bytes unchanged, so that the comparisons below see the line ends exactly as stored.
std::string Text(const std::string& path) {
  const auto bytes = testhelpers::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The raw text stays empty, as it is used for values of other types.
TRegValue Dword(std::string name, std::uint32_t value) { return {std::move(name), true, value, {}}; }

const TRegKeyPath kKey = {"Software", "ScreenSaver", "Ririzave Vedez"};

bool Write(const TRegKeyPath& key, const TRegValues& values) { return platform::RegWriteKey(key, values); }

TRegValues Values(const TRegKeyPath& key) { return platform::RegReadKey(key).values; }

TEST(RegStore, KeyFileIsRegistryExportTextWithCrLf) {
  testhelpers::TempDirs dirs;
  EXPECT_EQ(platform::RegistryDir(), dirs.ConfigHome() + "/screensaver/registry");
  EXPECT_FALSE(platform::RegKeyExists(kKey));
  EXPECT_EQ(platform::RegReadKey(kKey).state, platform::TRegKeyState::rkMissing);

  ASSERT_TRUE(Write(kKey, {Dword("BgFullScreen", 1), Dword("Option8Logo0", 0xFFFFFFFF)}));
  const std::string file = platform::RegKeyFileName(kKey);
  // The last part of the key becomes the file name with .reg added, and the parts before it become
  // folders.
  EXPECT_EQ(file, dirs.ConfigHome() + "/screensaver/registry/Software/ScreenSaver/Ririzave Vedez.reg");
  EXPECT_EQ(Text(file),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\r\n"
            "\"BgFullScreen\"=dword:00000001\r\n"
            "\"Option8Logo0\"=dword:ffffffff\r\n\r\n");
  EXPECT_TRUE(platform::RegKeyExists(kKey));
  EXPECT_TRUE(platform::RegKeyExists({"Software", "ScreenSaver"})) << "keys on the way exist too";
  EXPECT_EQ(fs::directory_iterator(fs::path(file).parent_path())->path(), file) << "no temporary file left";
}

TEST(RegStore, ReadsWhatAPersonOrAnotherToolMayHaveWritten) {
  testhelpers::TempDirs dirs;
  // Writing no values still creates the file and its folders, which the direct write below relies
  // on.
  ASSERT_TRUE(Write(kKey, {}));
  testhelpers::WriteFileBytes(platform::RegKeyFileName(kKey),
                              BytesOf("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n"
                                      "[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\n"
                                      "\"AudioMute\"=DWORD:7\n"
                                      "\"Text\"=\"a \\\"quoted\\\" text\"\n"
                                      "\"Blob\"=hex:01,02,\\\n  03,04\n"
                                      "\"option8logo0\"=dword:00000010\n"
                                      "\"Option8Logo0\"=dword:00000020\n"
                                      "\"Gone\"=dword:00000001\n"
                                      "\"Gone\"=-\n"
                                      "\"Bad\"=dword:123456789\n"
                                      "not a value line\n"
                                      "[HKEY_CURRENT_USER\\Other]\n"
                                      "\"Later\"=dword:00000001\n"));
  // The planted text has a UTF-8 byte-order mark, bare line feeds, an upper-case type name, a
  // number with a single digit, a continued line, a line that is no value and a section for
  // another key.
  const auto values = Values(kKey);
  std::map<std::string, std::string> seen;
  // Values that are not numbers are compared in their raw text, marked so that the two kinds
  // cannot be confused.
  for (const auto& v : values) seen[v.name] = v.isDword ? std::to_string(v.dword) : "raw:" + v.raw;
  // Names match without regard to case and the later line wins, so 0x20 gives 32 under the later
  // spelling. Gone is deleted by its minus sign, Bad has nine hex digits and stays raw text, and
  // Later belongs to the other key.
  EXPECT_EQ(seen, (std::map<std::string, std::string>{{"AudioMute", "7"},
                                                      {"Text", "raw:\"a \\\"quoted\\\" text\""},
                                                      {"Blob", "raw:hex:01,02,\\\r\n  03,04"},
                                                      {"Option8Logo0", "32"},
                                                      {"Bad", "raw:dword:123456789"}}));

  // Setting one value keeps the others, whatever their type.
  ASSERT_TRUE(Write(kKey, {Dword("audiomute", 0)}));
  // The name audiomute meets the existing AudioMute, so the number of values is the same and, as
  // the next check shows, the stored spelling is kept.
  EXPECT_EQ(Values(kKey).size(), values.size());
  const std::string text = Text(platform::RegKeyFileName(kKey));
  EXPECT_NE(text.find("\"AudioMute\"=dword:00000000\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Text\"=\"a \\\"quoted\\\" text\"\r\n"), std::string::npos) << text;
  // The continued line is written back with its break, now with a carriage return like the rest.
  EXPECT_NE(text.find("\"Blob\"=hex:01,02,\\\r\n  03,04\r\n"), std::string::npos) << text;
}

// What Windows' registry editor and "reg export" write: UTF-16LE after a byte-order mark, here
// with a character beyond the first 64K (a surrogate pair) in a text value.
TEST(RegStore, ReadsTheUtf16FilesWindowsExports) {
  testhelpers::TempDirs dirs;
  ASSERT_TRUE(Write(kKey, {}));
  const std::u16string text =
      u"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\ScreenSaver\\Ririzave Vedez]\r\n"
      u"\"BgFullScreen\"=dword:00000001\r\n"
      u"\"Caf\u00e9\"=\"\U0001F600\"\r\n\r\n";
  testhelpers::Bytes bytes;
  for (char16_t unit : text) {
    // Low byte first: U+00E9 becomes E9 00, and the byte-order mark becomes FF FE.
    bytes.push_back(std::uint8_t(unit & 0xFF));
    bytes.push_back(std::uint8_t(unit >> 8));
  }
  testhelpers::WriteFileBytes(platform::RegKeyFileName(kKey), bytes);
  const TRegValues values = Values(kKey);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].name, "BgFullScreen");
  EXPECT_TRUE(values[0].isDword);
  EXPECT_EQ(values[0].dword, 1u);
  // Names and texts come back as UTF-8: U+00E9 is C3 A9, and the surrogate pair for U+1F600 is
  // joined into the four bytes F0 9F 98 80.
  EXPECT_EQ(values[1].name, "Caf\xC3\xA9");
  EXPECT_EQ(values[1].raw, "\"\xF0\x9F\x98\x80\"");
}

TEST(RegStore, TwoProcessesWritingOneKeyLoseNoValue) {
  testhelpers::TempDirs dirs;
  ASSERT_TRUE(Write(kKey, {}));
  constexpr int kEach = 40;
  // Both processes run the loop below from here on, each under its own prefix, so no name is
  // written twice.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string writer = child == 0 ? "Child" : "Parent";
  bool ok = true;
  for (int i = 0; i < kEach; ++i) ok = Write(kKey, {Dword(writer + std::to_string(i), 1)}) && ok;
  // The child must leave by _exit: returning would run the rest of the test program a second time
  // and delete the folder the parent still uses.
  if (child == 0) ::_exit(ok ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Forty values from each writer make 80. Had one process read the file, and the other written it
  // before the first wrote back, values would be missing.
  EXPECT_EQ(Values(kKey).size(), 2u * kEach);
}

TEST(RegStore, EveryNameMapsToItsOwnFileInsideTheStore) {
  testhelpers::TempDirs dirs;
  // Chosen to break a plain mapping: parent folders, an empty name, separators, names that look
  // already escaped, and long ones. The names of 300 characters differ in the last one alone, so
  // simply cutting them would make them share a file.
  const std::string names[] = {"..", ".", "", "../../escape", "a/b", "with blank.", "%2E%2E", "x.reg",
                               "Ünïcödé", "line\r\nbreak", "100%", std::string(300, 'n'),
                               std::string(299, 'n') + "m", std::string(199, 'n') + "/"};
  // The closing separator keeps a sibling folder whose name merely begins like the store's from
  // passing the prefix check.
  const std::string store = fs::weakly_canonical(platform::RegistryDir()).string() + "/";
  std::set<std::string> files;
  for (const auto& name : names) {
    const TRegKeyPath key = {"Software", "ScreenSaver", name};
    ASSERT_TRUE(Write(key, {Dword("AudioMute", 1)})) << name;
    const std::string file = platform::RegKeyFileName(key);
    EXPECT_TRUE(fs::weakly_canonical(file).string().starts_with(store)) << name << " -> " << file;
    // Common Linux file systems allow 255 bytes in a file name, and escaping makes names longer
    // still.
    EXPECT_LE(fs::path(file).filename().string().size(), 255u) << name;
    // insert reports false when the path is already in the set, meaning that two names share a
    // file.
    EXPECT_TRUE(files.insert(file).second) << name << " shares " << file;
    ASSERT_EQ(Values(key).size(), 1u) << name;
    EXPECT_EQ(Values(key)[0].dword, 1u) << name;
  }
  // Keys holding subkeys and keys named like key files do not collide either.
  ASSERT_TRUE(Write({"Software", "ScreenSaver", "x", "sub"}, {Dword("A", 2)}));
  // The key x now needs a folder for its subkey, while the key x.reg was written in the loop with
  // 1 and must still read so.
  EXPECT_EQ(Values({"Software", "ScreenSaver", "x.reg"}).at(0).dword, 1u);
  // Looks at the whole temporary tree, to catch files that a name such as ../../escape might have
  // placed beside the store.
  std::size_t outside = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dirs.Root()))
    if (entry.is_regular_file() && !fs::weakly_canonical(entry.path()).string().starts_with(store)) ++outside;
  EXPECT_EQ(outside, 0u);
}

TEST(RegStore, FailedWriteKeepsTheOldKey) {
  testhelpers::TempDirs dirs;
  ASSERT_TRUE(Write(kKey, {Dword("AudioMute", 1)}));
  const std::string before = Text(platform::RegKeyFileName(kKey));
  // The second name holds a line break and is refused. The valid value before it must not be
  // stored either, so a write takes effect as a whole or not at all.
  EXPECT_FALSE(Write(kKey, {Dword("AudioMute", 0), Dword("bad\nname", 1)}));
  EXPECT_EQ(Text(platform::RegKeyFileName(kKey)), before);

  // A file where the key's folder must go: nothing can be created below it.
  const TRegKeyPath blocked = {"Software", "Blocked", "Key"};
  fs::create_directories(platform::RegistryDir() + "/Software");
  testhelpers::WriteFileBytes(platform::RegistryDir() + "/Software/Blocked", BytesOf("x"));
  // Preparing and writing both report failure through their result and do not throw.
  EXPECT_FALSE(platform::RegPrepareKey(blocked));
  EXPECT_FALSE(Write(blocked, {Dword("AudioMute", 1)}));
}

TEST(RegStore, ConfigRootFallsBackToTheUsersConfigFolder) {
  testhelpers::TempDirs dirs;
  // The override has to be unset first, or the variables tested below would not be consulted.
  testhelpers::ScopedEnv config("SCREENSAVER_CONFIG_HOME", std::nullopt);
  {
    testhelpers::ScopedEnv xdg("XDG_CONFIG_HOME", dirs.Path("xdg"));
    EXPECT_EQ(platform::RegistryDir(), dirs.Path("xdg") + "/screensaver/registry");
  }
  // A relative path is ignored, as the XDG rules ask, so the store falls back to .config in the
  // home folder.
  testhelpers::ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
  testhelpers::ScopedEnv home("HOME", dirs.Path("home"));
  EXPECT_EQ(platform::RegistryDir(), dirs.Path("home") + "/.config/screensaver/registry");
}

}  // namespace
