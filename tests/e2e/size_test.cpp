#include <gtest/gtest.h>
#include <sys/stat.h>

#include "package/format.h"

namespace {

// The package starts at the index offset of a saver file, so the engine image must end before it.
constexpr long kIndexOffset = package::format::kIndexOffset;

TEST(EngineSize, TheOptimisedEngineEndsBeforeThePackageAsBuilt) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only an optimised build strips the engine it links";
#endif
  struct stat info {};
  ASSERT_EQ(::stat(SAVERENGINE_PATH, &info), 0);
  EXPECT_LT(info.st_size, kIndexOffset) << "the engine is " << info.st_size << " bytes";
}

}  // namespace
