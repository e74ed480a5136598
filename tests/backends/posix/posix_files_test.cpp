/*
 * Exercises the file functions of the platform layer against real files in temporary folders:
 * choosing and vetting the system directory, the running program's name, copying and deleting
 * under locks, and clearing what killed runs left. Environment variables steer the directory
 * choice, so the tests set them before they ask for the path. Much of it is about what must stay
 * untouched: files held open, files reached through planted links and folders of live runs. Bytes
 * and permission bits are compared afterwards, not just return values.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/filestream.h"

namespace {

using testhelpers::BytesOf;
using testhelpers::ReadFileBytes;
using testhelpers::WriteFileBytes;
namespace fs = std::filesystem;

// Uses lstat so that a link reports its own mode rather than its target's. The mask keeps the
// permission bits and drops the file type.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SystemDir, OverrideIsUsedWithoutTrailingSeparators) {
  testhelpers::TempDirs dirs;
  // Two separators are appended, so trimming a single one would not be enough.
  testhelpers::ScopedEnv env("SCREENSAVER_SYSTEM_DIR", dirs.SystemDir() + "//");
  EXPECT_EQ(platform::SystemDir(), dirs.SystemDir());
}

TEST(SystemDir, DefaultsAreMadePrivateWhenMissing) {
  testhelpers::TempDirs dirs;
  testhelpers::ScopedEnv system("SCREENSAVER_SYSTEM_DIR", std::nullopt);
  const std::string uid = std::to_string(::geteuid());
  // The runtime directory is preferred and gets a plain folder name. The shared temporary
  // directory comes second, and there the user id is added to the name to keep users apart.
  struct Case {
    std::optional<std::string> runtime, tmp;
    std::string expected;
  } cases[] = {
      {dirs.Root(), std::nullopt, dirs.Root() + "/screensaver"},
      {"relative/ignored", dirs.Root(), dirs.Root() + "/screensaver-" + uid},
      {std::nullopt, dirs.Root() + "/", dirs.Root() + "/screensaver-" + uid},
      // A runtime directory that cannot be used counts as unset.
      {dirs.Path("missing"), dirs.Root(), dirs.Root() + "/screensaver-" + uid},
      {dirs.Path("file"), dirs.Root(), dirs.Root() + "/screensaver-" + uid},
  };
  // The table above holds just the path, so the file can be written now, as long as it exists
  // before the loop.
  WriteFileBytes(dirs.Path("file"), BytesOf("x"));
  for (const auto& c : cases) {
    testhelpers::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    testhelpers::ScopedEnv tmp("TMPDIR", c.tmp);
    // Four of the five cases expect the same folder. Without this removal, the later ones would
    // find it ready made and not test its creation.
    fs::remove_all(c.expected);
    EXPECT_EQ(platform::SystemDir(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    EXPECT_EQ(ModeOf(c.expected), 0700u) << c.expected;
  }
}

TEST(SystemDir, RefusesWhatIsNotAPrivateDirectoryOfThisUser) {
  testhelpers::TempDirs dirs;
  const std::string target = dirs.Path("elsewhere");
  fs::create_directory(target);
  // Each case plants something different at the path, and why is the part of the message that must
  // explain the refusal.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  } cases[] = {
      {"link", [&](const std::string& p) { fs::create_directory_symlink(target, p); }, "is a symbolic link"},
      {"file", [](const std::string& p) { WriteFileBytes(p, BytesOf("x")); }, "is not a directory"},
      {"shared",
       [](const std::string& p) {
         fs::create_directory(p);
         ::chmod(p.c_str(), 0777);
       },
       "is writable by other users"},
      {"foreign",
       [](const std::string& p) {
         fs::create_directory(p);
         // Changing the owner needs root, which is why the loop skips this case for other users.
         if (::geteuid() == 0) ::chown(p.c_str(), 65534, 65534);
       },
       "belongs to another user"},
      {"missing-parent/run", [](const std::string&) {}, "cannot be created"},
  };
  for (const auto& c : cases) {
    if (std::string(c.name) == "foreign" && ::geteuid() != 0) continue;  // needs another owner
    const std::string path = dirs.Path(c.name);
    c.make(path);
    testhelpers::ScopedEnv env("SCREENSAVER_SYSTEM_DIR", path);
    try {
      platform::SystemDir();
      ADD_FAILURE() << c.name << " accepted";
    } catch (const base::EFOpenError& e) {
      // The message has to name the path as well as the reason, so that a user can tell which
      // directory to mend.
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.why), std::string::npos) << e.Message();
    }
  }
}

TEST(ModuleFileName, IsTheRunningProgramUntilOverridden) {
  EXPECT_EQ(fs::path(platform::ModuleFileName()), fs::canonical("/proc/self/exe"));
  platform::SetModuleFileName("/some/Saver.scr");
  EXPECT_EQ(platform::ModuleFileName(), "/some/Saver.scr");
  // An empty name removes the override. The setting belongs to the process, so leaving it in place
  // would leak into later tests.
  platform::SetModuleFileName("");
  EXPECT_EQ(fs::path(platform::ModuleFileName()), fs::canonical("/proc/self/exe"));
}

class CopyFileTest : public ::testing::Test {
protected:
  // Must stay the first member: members are initialized in order of declaration, and the two paths
  // below are built from it.
  testhelpers::TempDirs dirs_;
  std::string source_ = dirs_.Path("source.scr");
  std::string dest_ = dirs_.Path("temp.scr");
};

TEST_F(CopyFileTest, ReplacesTheWholeDestination) {
  WriteFileBytes(source_, BytesOf("new"));
  // The old content has 24 bytes and the new one 3, so a copy that did not cut the file would
  // leave a tail of 21 old bytes.
  WriteFileBytes(dest_, BytesOf("an older and longer copy"));
  EXPECT_EQ(platform::CopyFileTo(source_, dest_), platform::TCopyResult::crCopied);
  EXPECT_EQ(ReadFileBytes(dest_), BytesOf("new"));
  EXPECT_EQ(platform::CopyFileTo(source_, dirs_.Path("fresh")), platform::TCopyResult::crCopied);
  EXPECT_EQ(ReadFileBytes(dirs_.Path("fresh")), BytesOf("new"));
}

// Emptying the destination before reading would destroy the source here, as both are one file.
TEST_F(CopyFileTest, OntoItselfChangesNothing) {
  WriteFileBytes(source_, BytesOf("self"));
  EXPECT_EQ(platform::CopyFileTo(source_, source_), platform::TCopyResult::crCopied);
  EXPECT_EQ(ReadFileBytes(source_), BytesOf("self"));
}

// A folder fails on either side, and the result tells which side it was: as the source it gives
// crSourceFailed, as the destination crDestinationFailed.
TEST_F(CopyFileTest, ReportsWhyItFailed) {
  WriteFileBytes(source_, BytesOf("data"));
  fs::create_directory(dirs_.Path("folder"));
  struct Case {
    std::string from, to;
    platform::TCopyResult result;
  } cases[] = {
      {dirs_.Path("missing"), dest_, platform::TCopyResult::crSourceFailed},
      {dirs_.Path("folder"), dest_, platform::TCopyResult::crSourceFailed},
      {source_, dirs_.Path("no/such/dir/temp.scr"), platform::TCopyResult::crDestinationFailed},
      {source_, dirs_.Path("folder"), platform::TCopyResult::crDestinationFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::CopyFileTo(c.from, c.to), c.result) << c.from << " -> " << c.to;
}

TEST_F(CopyFileTest, LeavesAHeldDestinationAloneAndCannotDeleteIt) {
  WriteFileBytes(source_, BytesOf("replacement"));
  WriteFileBytes(dest_, BytesOf("held"));
  // Even a reader that shares with other readers blocks replacing and deleting the file.
  for (auto mode : {platform::TFileMode::fmOpenRead, platform::TFileMode::fmOpenReadShareExclusive}) {
    platform::TFileStream holder(dest_, mode);
    EXPECT_EQ(platform::CopyFileTo(source_, dest_), platform::TCopyResult::crDestinationHeld);
    EXPECT_FALSE(platform::RemoveFile(dest_));
    EXPECT_EQ(ReadFileBytes(dest_), BytesOf("held"));
  }
  // The holder went out of scope with the loop body, so the same call that was refused above now
  // succeeds.
  EXPECT_TRUE(platform::RemoveFile(dest_));
  EXPECT_FALSE(platform::FileExists(dest_));
  EXPECT_FALSE(platform::RemoveFile(dest_)) << "already gone";
}

TEST_F(CopyFileTest, NormalAttributesMakeAReadOnlyFileWritableAgain) {
  WriteFileBytes(source_, BytesOf("x"));
  ::chmod(source_.c_str(), 0400);
  platform::SetNormalAttributes(source_);
  // From 0400, read only for the owner, to 0600: writing is added for the owner and nothing for
  // others.
  EXPECT_EQ(ModeOf(source_), 0600u);
  EXPECT_TRUE(platform::FileExists(source_));
  EXPECT_FALSE(platform::FileExists(dirs_.Root())) << "a folder is not a file";
}

// Every writer of a temporary file meets a symbolic or a hard link planted in its place: the
// file the link leads to keeps its bytes and its mode, and the name becomes a new file.
TEST(PlantedLinks, AreReplacedNeverFollowedOrWritten) {
  struct Writer {
    const char* name;
    std::function<void(const std::string& source, const std::string& path)> write;
    // Whether the writer must leave a new file at the path. For the other two, the checks stop at
    // the victim.
    bool replaces;
  } writers[] = {
      {"CopyFileTo",
       [](const std::string& source, const std::string& path) {
         EXPECT_EQ(platform::CopyFileTo(source, path), platform::TCopyResult::crCopied);
       },
       true},
      {"fmCreate",
       [](const std::string&, const std::string& path) {
         // The stream is a temporary, closed at the end of the statement, so the file is complete
         // and unlocked when the checks read it.
         platform::TFileStream(path, platform::TFileMode::fmCreate).WriteBuffer("new", 3);
       },
       true},
      {"SetNormalAttributes",
       [](const std::string&, const std::string& path) { platform::SetNormalAttributes(path); }, false},
      {"RemoveFile", [](const std::string&, const std::string& path) { platform::RemoveFile(path); }, false},
  };
  for (const Writer& writer : writers) {
    for (bool symbolic : {true, false}) {
      testhelpers::TempDirs dirs;
      const std::string source = dirs.Path("source"), victim = dirs.Path("victim"), path = dirs.Path("temp.x");
      WriteFileBytes(source, BytesOf("new"));
      WriteFileBytes(victim, BytesOf("precious"));
      ::chmod(victim.c_str(), 0400);
      // A symbolic link leads to the victim by name, while a hard link is the same file under a
      // second name. Refusing to follow symbolic links would therefore not protect against the
      // second kind.
      symbolic ? fs::create_symlink(victim, path) : fs::create_hard_link(victim, path);
      const auto label = testing::Message() << writer.name << (symbolic ? " over a symlink" : " over a hard link");

      writer.write(source, path);
      EXPECT_EQ(ReadFileBytes(victim), BytesOf("precious")) << label;
      // A mode change made through either link would show here, for instance as 0600 after
      // SetNormalAttributes.
      EXPECT_EQ(ModeOf(victim), 0400u) << label;
      if (!writer.replaces) continue;
      EXPECT_FALSE(fs::is_symlink(path)) << label;
      // One link means that the path now has a file of its own and no longer shares the victim's.
      EXPECT_EQ(fs::hard_link_count(path), 1u) << label;
      EXPECT_EQ(ReadFileBytes(path), BytesOf("new")) << label;
      EXPECT_EQ(ModeOf(path), 0600u) << label;
    }
  }
}

// A run that was killed leaves its temporary files; the next one deletes those nobody holds.
TEST(DeleteLeftovers, RemovesUnheldFilesOfThePrefixOnly) {
  testhelpers::TempDirs dirs;
  const std::string run = dirs.SystemDir();
  for (const char* name : {"temp.scr", "temp.mid", "temp.avi", "held.x", "Quorla"})
    WriteFileBytes(run + "/" + name, BytesOf("x"));
  // A link with no target, and with the prefix: it must go like an ordinary leftover.
  fs::create_symlink(dirs.Path("elsewhere"), run + "/temp.wav");
  WriteFileBytes(run + "/temp.held", BytesOf("x"));
  // Has to live across the call below, since its lock is what keeps temp.held from being deleted.
  platform::TFileStream holder(run + "/temp.held", platform::TFileMode::fmOpenRead);

  platform::DeleteLeftovers("temp.");
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(run)) left.insert(entry.path().filename().string());
  // Two names stay because they lack the prefix, although one contains the word held, and the
  // third because it is locked.
  EXPECT_EQ(left, (std::set<std::string>{"held.x", "Quorla", "temp.held"}));
}

// Each run's own folder is the system directory while it lives and goes with it; making one
// removes the folders that killed runs left (no lock on them), never a live run's.
TEST(PrivateSystemDir, IsTheRunsOwnAndRemovesOnlyDeadRunsFolders) {
  testhelpers::TempDirs dirs;
  const std::string run = dirs.SystemDir();
  // Made by hand and thus without a lock, which is how the folder of a killed run looks. The
  // folder named other must survive the clearing.
  fs::create_directory(run + "/run-dead01");
  WriteFileBytes(run + "/run-dead01/temp.scr", BytesOf("x"));
  fs::create_directory(run + "/other");
  std::set<std::string> during;
  {
    platform::TPrivateSystemDir live;
    const std::string liveDir = platform::SystemDir();
    EXPECT_EQ(fs::path(liveDir).parent_path(), fs::path(run));
    EXPECT_EQ(ModeOf(liveDir), 0700u);
    WriteFileBytes(liveDir + "/temp.scr", BytesOf("x"));
    {
      // A second run starts while the first still lives. It clears dead folders as well, and so
      // must recognize the first one's lock.
      platform::TPrivateSystemDir next;
      EXPECT_NE(platform::SystemDir(), liveDir);
      EXPECT_TRUE(fs::exists(liveDir + "/temp.scr")) << "the live run's folder stays";
    }
    // The second run has ended and taken its folder along, so the live folder and the unrelated
    // one remain.
    for (const auto& entry : fs::directory_iterator(run)) during.insert(entry.path().filename().string());
    EXPECT_EQ(during, (std::set<std::string>{"other", fs::path(liveDir).filename().string()}));
  }
  // With the last run gone, the system directory is the configured one again.
  EXPECT_EQ(platform::SystemDir(), run);
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(run)) after.insert(entry.path().filename().string());
  EXPECT_EQ(after, (std::set<std::string>{"other"}));
}

}  // namespace
