#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The package starts at offset 620000 of a saver file, so the engine image must end before it.
constexpr long kIndexOffset = 620000;

TEST(EngineSize, TheStrippedReleaseEngineEndsBeforeThePackage) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only a release build says how large the shipped engine is";
#endif
  const std::string stripped = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                               std::string("/saverengine-stripped-") + std::to_string(::getpid());
  const std::string command = "strip -o '" + stripped + "' '" SAVERENGINE_PATH "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  struct stat info {};
  ASSERT_EQ(::stat(stripped.c_str(), &info), 0);
  std::remove(stripped.c_str());
  EXPECT_LT(info.st_size, kIndexOffset) << "the stripped engine is " << info.st_size << " bytes";
}

}  // namespace
