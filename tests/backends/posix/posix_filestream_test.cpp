/*
 * Checks file streams on real files: reading, writing and seeking, the error raised for each way
 * of opening, and the rules by which one open file admits or refuses another. A stream takes its
 * lock when it is constructed and gives it up when destroyed, so the tests use blocks to decide
 * how long a file is held.
 */
#include "platform/filestream.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"

namespace {

using platform::TFileMode;
using platform::TFileStream;
using testhelpers::BytesOf;

TEST(TFileStream, CreatesReadsWritesAndSeeks) {
  testhelpers::TempDirs dirs;
  const std::string path = dirs.Path("f");
  {
    // The block closes the writer. The table further down shows that a reader would be refused
    // while it is open.
    TFileStream out(path, TFileMode::fmCreate);
    out.WriteBuffer("0123456789", 10);
    EXPECT_EQ(out.Size(), 10);
  }
  TFileStream in(path, TFileMode::fmOpenRead);
  char buf[4] = {};
  // Three before the end of 10 bytes is position 7, so the read of 4 bytes below gets the 3 that
  // are left.
  EXPECT_EQ(in.Seek(-3, base::TSeekOrigin::soEnd), 7);
  EXPECT_EQ(in.Read(buf, 4), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(in.Seek(-100, base::TSeekOrigin::soCurrent), 0) << "before the start is the start";
  // Positions past the end are accepted. Read then reports 0 bytes, while ReadBuffer, which must
  // deliver the full count, throws.
  in.SetPosition(20);
  EXPECT_EQ(in.Position(), 20);
  EXPECT_EQ(in.Read(buf, 4), 0);
  EXPECT_THROW(in.ReadBuffer(buf, 1), base::EReadError);
  EXPECT_EQ(in.Write("x", 1), 0) << "opened read only";
}

TEST(TFileStream, FailsWithTheFileNameInTheMessage) {
  testhelpers::TempDirs dirs;
  const std::string missing = dirs.Path("missing");
  try {
    TFileStream s(missing, TFileMode::fmOpenRead);
    ADD_FAILURE();
  } catch (const base::EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + missing);
  }
  const std::string bad = dirs.Path("no/dir/f");
  try {
    TFileStream s(bad, TFileMode::fmCreate);
    ADD_FAILURE();
  } catch (const base::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + bad);
  }
  EXPECT_THROW(TFileStream(dirs.Root(), TFileMode::fmOpenRead), base::EFOpenError) << "a folder";
}

// Locks belong to each open, so two opens in one process meet the same rules as two processes.
TEST(TFileStream, OpenersMeetTheSharingRules) {
  testhelpers::TempDirs dirs;
  const std::string path = dirs.Path("shared");
  // Plain readers admit each other. The other pairs listed are refused, whichever side asks for
  // exclusive use.
  struct Case {
    TFileMode held, second;
    bool admitted;
  } cases[] = {
      {TFileMode::fmOpenRead, TFileMode::fmOpenRead, true},
      {TFileMode::fmOpenRead, TFileMode::fmOpenReadShareExclusive, false},
      {TFileMode::fmOpenRead, TFileMode::fmCreate, false},
      {TFileMode::fmOpenReadShareExclusive, TFileMode::fmOpenRead, false},
      {TFileMode::fmOpenReadShareExclusive, TFileMode::fmOpenReadShareExclusive, false},
      {TFileMode::fmOpenReadShareExclusive, TFileMode::fmCreate, false},
      {TFileMode::fmCreate, TFileMode::fmOpenRead, false},
  };
  for (const auto& c : cases) {
    testhelpers::WriteFileBytes(path, BytesOf("contents"));
    const auto label = testing::Message() << int(c.held) << " then " << int(c.second);
    {
      TFileStream held(path, c.held);
      // A refused open may throw either the open or the create error, so the handler takes their
      // common base.
      try {
        TFileStream second(path, c.second);
        EXPECT_TRUE(c.admitted) << label;
      } catch (const base::EStreamError& e) {
        EXPECT_FALSE(c.admitted) << label << ": " << e.Message();
      }
    }
    // A refused fmCreate must not have emptied the file before it met the lock. When the holder
    // itself is fmCreate, the contents are gone anyway.
    if (c.held != TFileMode::fmCreate) {
      EXPECT_EQ(testhelpers::ReadFileBytes(path), BytesOf("contents")) << label << ": must not truncate";
    }
    // An exclusive open would throw if an earlier stream still held its lock.
    TFileStream again(path, TFileMode::fmOpenReadShareExclusive);  // closed openers let go
  }
}

}  // namespace
