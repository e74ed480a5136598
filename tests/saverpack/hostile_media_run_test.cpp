// Savers holding a video that is no AVI clip, run by the engine's --render and checked by
// saverpack: the engine reports the device error in one line of its own (exit 3: the run had
// errors), and the decoding
// library prints nothing, opens nothing else and does not hold the run; the checker refuses the
// same file with the same reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "saverpack/programs.h"

namespace {

using saverpack_tests::ProgramPath;
using saverpack_tests::RunCommand;
using testhelpers::Bytes;

testhelpers::SaverPackage WithVideo(const Bytes& clip) {
  testhelpers::SaverPackage package;
  package.Set("VideoScr", "true").Set("VidEffect", "0").Item("VideoPointer", "VideoCount", clip);
  for (int i = 1; i <= 8; ++i) package.Set("VidOption" + std::to_string(i), "0");
  return package.Set("VidHSize", "10").Set("VidVSize", "8").Set("VidPosX", "0").Set("VidPosY", "0");
}

std::string ReadText(const std::string& path) {
  const Bytes bytes = testhelpers::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(HostileMediaRun, AVideoThatIsNoAviClipIsOneErrorOfTheEngineAndOfTheChecker) {
  const struct {
    const char* recipe;
    Bytes clip;
  } cases[] = {
      {"a session description naming network streams",
       testhelpers::BytesOf("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
                            "m=video 5004 RTP/AVP 96\r\na=rtpmap:96 MP4V-ES/90000\r\n")},
      {"a JPEG picture", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(16, 8))},
  };
  for (const auto& c : cases) {
    testhelpers::TempDirs dirs;
    const std::string saver = WithVideo(c.clip).WriteTo(dirs.Path("Hostile.scr"));
    EXPECT_EQ(RunCommand(ProgramPath("saverengine") + " --render " + dirs.Path("frames") + " --package " + saver +
                         " --size 64x48 --at 3000 2>" + dirs.Path("engine.txt")),
              3)
        << c.recipe;
    EXPECT_THAT(ReadText(dirs.Path("engine.txt")),
                testing::MatchesRegex("Hostile: Cannot open [^\n]*/temp\\.avi: not an AVI file\\.\n"))
        << c.recipe;
    EXPECT_EQ(RunCommand(ProgramPath("saverpack") + " check " + saver + " >" + dirs.Path("check.txt") + " 2>&1"), 1)
        << c.recipe;
    EXPECT_THAT(ReadText(dirs.Path("check.txt")), testing::HasSubstr("the saver cannot play it: not an AVI file"))
        << c.recipe;
  }
}

}  // namespace
