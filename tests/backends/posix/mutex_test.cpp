/*
 * Checks named mutexes that are backed by lock files in the system directory, first between
 * handles in one process and then between two processes. The fixture points the system directory
 * at a fresh folder for each test, so the same mutex name can be used throughout. What counts is
 * the lock and not the file: a file left behind without a lock reads as no mutex.
 */
#include "platform/mutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

class MutexTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/mutex-test-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ::setenv("SCREENSAVER_SYSTEM_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SCREENSAVER_SYSTEM_DIR");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(MutexTest, OpenSeesOnlyAHeldMutex) {
  EXPECT_EQ(platform::OpenNamedMutex("Quorla"), nullptr) << "no lock file yet";

  auto owner = platform::CreateNamedMutex("Quorla");
  ASSERT_TRUE(owner->Owned());
  auto seen = platform::OpenNamedMutex("Quorla");
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(seen->Owned());
  EXPECT_FALSE(platform::CreateNamedMutex("Quorla")->Owned()) << "a second creator must not own it";

  platform::ReleaseMutex(seen.get());  // a handle without ownership releases nothing
  EXPECT_NE(platform::OpenNamedMutex("Quorla"), nullptr);

  platform::ReleaseMutex(owner.get());
  EXPECT_EQ(platform::OpenNamedMutex("Quorla"), nullptr) << "released, though the file stays";
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/Quorla"));
  platform::ReleaseMutex(nullptr);
}

TEST_F(MutexTest, AnotherProcessHoldsItUntilItExits) {
  // One pipe tells the parent that the child has tried to take the mutex, the other tells the
  // child when to exit.
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = platform::CreateNamedMutex("Quorla");
    char c = held->Owned() ? 'y' : 'n';
    (void)!::write(toParent[1], &c, 1);
    (void)!::read(toChild[0], &c, 1);
    ::_exit(0);  // exiting without a release still frees the lock
  }
  char c = 0;
  // Blocks until the child has reported, so the checks below cannot run before the mutex is taken.
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_NE(platform::OpenNamedMutex("Quorla"), nullptr);
  EXPECT_FALSE(platform::CreateNamedMutex("Quorla")->Owned());

  (void)!::write(toChild[1], &c, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // waitpid has returned, so the child is gone and its lock with it.
  EXPECT_EQ(platform::OpenNamedMutex("Quorla"), nullptr);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST_F(MutexTest, LockFileIsNotFollowedThroughASymlink) {
  // The link's target does not exist, so an open that followed the link would create it, which the
  // last check would notice.
  std::filesystem::create_symlink(dir_ + "/elsewhere", dir_ + "/Quorla");
  EXPECT_THROW(platform::CreateNamedMutex("Quorla"), std::exception);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/elsewhere"));
}

}  // namespace
