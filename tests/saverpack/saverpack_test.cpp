/*
 * Runs the built saverpack program through the shell and judges it by its exit status, its two
 * output streams and the files it leaves. The fixture gives each test its own temporary folder, in
 * which a test puts an engine file and media before building Saver.scr from a settings text. What
 * comes out is read back with package::TPackage or listed with saverpack info. A damaged package
 * is put together by PackageWriter instead. Every run overwrites the same two output files, so
 * their text is copied into the Result at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/streams.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "package/package.h"
#include "platform/files.h"
#include "saverpack/programs.h"

namespace {

using testhelpers::Bytes;
using testhelpers::BytesOf;
using testhelpers::ReadFileBytes;
using testhelpers::WriteFileBytes;

struct Result {
  // -1 has the meaning RunCommand gives it: the command did not exit by itself.
  int status = -1;
  std::string out, err;
};

// The string is made from the whole range of bytes, so zero bytes do not cut it short.
std::string Slurp(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct Saverpack : testing::Test {
  testhelpers::TempDirs dirs;

  // The arguments are pasted into a shell command as they are, so a blank separates two arguments
  // and none of the paths may contain one.
  Result Run(const std::string& args) {
    const std::string command = saverpack_tests::ProgramPath("saverpack") + " " + args + " >" + dirs.Path("out.txt") + " 2>" + dirs.Path("err.txt");
    const int status = saverpack_tests::RunCommand(command);
    return {status, Slurp(dirs.Path("out.txt")), Slurp(dirs.Path("err.txt"))};
  }
  std::string Media(const std::string& name, const std::string& content) {
    WriteFileBytes(dirs.Path(name), BytesOf(content));
    return dirs.Path(name);
  }
  // The engine is filled with 0x7f so that its bytes can be told from the zeros that pad it in the
  // package.
  void Engine(std::size_t size) { WriteFileBytes(dirs.Path("engine"), Bytes(size, 0x7f)); }
  // Engine() has to be called first, as only the settings file is written here. The extra
  // arguments follow the output path directly and so must begin with a blank, as in " --force".
  Result Build(const std::string& settings, const std::string& extra = "") {
    Media("settings.txt", settings);
    return Run("build --engine " + dirs.Path("engine") + " --settings " + dirs.Path("settings.txt") + " -o " +
               dirs.Path("Saver.scr") + extra);
  }
};

// Every kind of item, in the order the package lays them out, with its source's contents.
struct Expected {
  // The first key names the index entry with the item's offset in the file, the second the one
  // with its length in bytes.
  const char* pointerKey;
  const char* sizeKey;
  const char* content;
};

// The order matters twice: the test adds up the lengths to know where the next item must begin,
// and it pairs each entry with the source file at the same position in its own list. The contents
// all differ, so two exchanged items would be noticed.
const Expected kAllItems[] = {
    {"AudioPointer0", "AudioCount0", "music zero"},   {"AudioPointer1", "AudioCount1", "music one!"},
    {"ConfigPointer", "ConfigSize", "config"},        {"StartUpPointer", "StartUpSize", "start-up picture"},
    {"BgPointer0", "BgSize0", "background 0"},        {"BgPointer1", "BgSize1", "background one"},
    {"Image0Logo0", "SizeImage0Logo0", "logo 0 pic 0"}, {"Image1Logo0", "SizeImage1Logo0", "logo 0 pic 1"},
    {"Image0Logo1", "SizeImage0Logo1", "logo 1 pic 0"}, {"Mask0Logo0", "SizeMask0Logo0", "mask 0 0"},
    {"Mask0Logo1", "SizeMask0Logo1", "mask 1 0"},     {"VideoPointer", "VideoCount", "video clip"},
};

TEST_F(Saverpack, BuildsEveryItemInOrderAndTheEnginesReaderReadsThemBack) {
  ::mkdir(dirs.Path("media").c_str(), 0700);
  ::mkdir(dirs.Path("media/pics").c_str(), 0700);
  // Runs parallel to kAllItems: the file at position k gets the contents of item k. An item added
  // to one list needs its source at the same place in the other.
  const char* const sources[] = {"media/a0.mid",   "media/a1.wav",  "media/config.jpg", "media/start.jpg",
                                 "media/pics/bg0.jpg", "media/pics/bg1.jpg", "media/l00.jpg", "media/l01.jpg",
                                 "media/l10.jpg",  "media/m00.jpg", "media/m10.jpg",    "media/clip.avi"};
  for (std::size_t k = 0; k < std::size(kAllItems); ++k) Media(sources[k], kAllItems[k].content);
  // The largest engine that is accepted, as 620000 bytes are refused. It leaves exactly one byte
  // to fill before offset 620000, which is checked below to be zero.
  Engine(619999);
  // The text varies on purpose: lines end in CR LF, and one path has a backslash yet must find
  // pics/bg1.jpg. The mask of logo 1 is named without a key that enables it and is packed all the
  // same.
  const std::string settings =
      "AudioEnabled=true\r\nAudioNo=2\r\nAudioFile0=a0.mid\r\nAudioFile1=a1.wav\r\nConfigBitmap=config.jpg\r\n"
      "StartUpFile=start.jpg\r\nBgEnabled=true\r\nBgImgCount=2\r\nBgFileName0=pics/bg0.jpg\r\n"
      "BgFileName1=pics\\bg1.jpg\r\nImageScr=true\r\nNumberOfLogos=2\r\nNumberLogo0=2\r\nNumberLogo1=1\r\n"
      "ImageFile0Logo0=l00.jpg\r\nImageFile1Logo0=l01.jpg\r\nImageFile0Logo1=l10.jpg\r\nLogoMaskEnabled0=true\r\n"
      "MaskEnabled0Logo0=true\r\nMaskFile0Logo0=m00.jpg\r\nMaskFile0Logo1=m10.jpg\r\nVideoScr=true\r\n"
      "VideoFile=clip.avi\r\n";
  // The sources are not real pictures and tunes: --force packs them all the same.
  const Result result = Build(settings, " --media-dir " + dirs.Path("media") + " --force");
  ASSERT_EQ(result.status, 0) << result.err;

  const Bytes file = ReadFileBytes(dirs.Path("Saver.scr"));
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 619999), Bytes(619999, 0x7f));
  EXPECT_EQ(file[619999], 0);
  struct stat info {};
  ::stat(dirs.Path("Saver.scr").c_str(), &info);
  // The output must be executable for its owner, since the saver is a program and not just data.
  EXPECT_TRUE(info.st_mode & S_IXUSR);

  // The reader below asks ModuleFileName() for the package, so the saver has to be made the
  // running module first.
  platform::SetModuleFileName(dirs.Path("Saver.scr"));
  package::TPackage package;
  package.Open(platform::ModuleFileName(), platform::SystemDir(), package::TPackageHold::phMemory);
  // Items begin at 630000 and follow each other without gaps. The first two are 10 bytes each, so
  // they lie at 630000 and 630010 and the third at 630020.
  std::int32_t offset = 630000;
  for (const Expected& item : kAllItems) {
    EXPECT_EQ(package.IndexInt(item.pointerKey), offset) << item.pointerKey;
    EXPECT_EQ(package.IndexInt(item.sizeKey), int(std::string(item.content).size())) << item.sizeKey;
    base::TMemoryStream bytes;
    package.CopyPackageItem(item.pointerKey, item.sizeKey, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size())), item.content);
    offset += package.IndexInt(item.sizeKey);
  }
  // The settings text comes straight after the last item and runs to the end of the file, with its
  // length unchanged, CR LF included.
  EXPECT_EQ(package.IndexInt("DataPointer"), offset);
  EXPECT_EQ(std::int64_t(file.size()), offset + std::int64_t(settings.size()));
  EXPECT_EQ(package.SettingFile(package::keys::VideoFile), "clip.avi");
  EXPECT_EQ(package.SaverName(), "Saver");

  const Result listing = Run("info " + dirs.Path("Saver.scr"));
  EXPECT_THAT(listing.out, testing::HasSubstr("BgPointer1"));
  EXPECT_THAT(listing.out, testing::HasSubstr("BgImgCount=2"));
}

TEST_F(Saverpack, RefusesWhatWouldNotMakeAWorkingSaverInOneLine) {
  // All 250 entries name the same small file, so it is the index that outgrows its room and not
  // the media.
  std::string manyTracks = "AudioNo=250\n";
  for (int n = 0; n < 250; ++n) manyTracks += "AudioFile" + std::to_string(n) + "=t.mid\n";
  struct Case {
    std::size_t engineSize;
    std::string settings;
    std::string extra;
    std::string message;  // the start of the last line on standard error
  };
  // Each case has one fault of its own, and an engine of 100 bytes wherever the engine is not the
  // point. The messages are compared from their start only, so the rest of the wording may change.
  const Case cases[] = {
      {620000, "StartUpImage=false\n", "", "saverpack: the engine " + dirs.Path("engine") + " is 620000 bytes; it must be below 620000"},
      {100, "StartUpFile=gone.jpg\n", "", "saverpack: source file of StartUpFile " + dirs.Path("gone.jpg") + ": No such file"},
      {100, "StartUpFile=empty.jpg\n", "", "saverpack: source file of StartUpFile " + dirs.Path("empty.jpg") + " is empty"},
      // Opening a FIFO would wait for a writer.
      {100, "StartUpFile=fifo.jpg\n", "", "saverpack: source file of StartUpFile " + dirs.Path("fifo.jpg") + " is not a file"},
      {100, "BgImgCount=1\nBgFileName0=../secret.jpg\n", "", "saverpack: BgFileName0 '../secret.jpg' must name a file inside"},
      {100, "BgImgCount=1\nBgFileName0=/etc/passwd\n", "", "saverpack: BgFileName0 '/etc/passwd' must name a file inside"},
      {100, "BgImgCount=1\nBgFileName0=C:\\pics\\a.jpg\n", "", "saverpack: BgFileName0 'C:\\pics\\a.jpg' must name"},
      {100, "BgImgCount=101\n", "", "saverpack: settings: BgImgCount 101 is above 100"},
      {100, "NumberOfLogos=1\nNumberLogo0=x\n", "", "saverpack: settings: NumberLogo0 'x' is not a number"},
      {100, manyTracks, "", "saverpack: the index of 250 items takes"},
      {100, "StartUpImage=false\n", " --colour red", "saverpack: unknown argument '--colour'"},
  };
  Media("t.mid", "MThd");
  Media("empty.jpg", "");
  ASSERT_EQ(::mkfifo(dirs.Path("fifo.jpg").c_str(), 0600), 0);
  for (const Case& c : cases) {
    // Written anew for each case, because the first one needs an engine that is too large.
    Engine(c.engineSize);
    // Forced past the check's findings, which come first.
    const Result result = Build(c.settings, " --force" + c.extra);
    EXPECT_NE(result.status, 0) << c.message;
    // The search starts before the final line end, so it finds the one in front of the last line.
    // In "a\\nb\\n" it finds position 1, and the text from 2 on is the last line; with a single
    // line there is none, and the text is taken from 0.
    const std::size_t last = result.err.rfind('\n', result.err.size() - 2);
    EXPECT_THAT(result.err.substr(last == std::string::npos ? 0 : last + 1), testing::StartsWith(c.message)) << result.err;
    // A refused build leaves neither the saver nor its partly written .part file.
    EXPECT_FALSE(platform::FileExists(dirs.Path("Saver.scr"))) << c.message;
    EXPECT_FALSE(platform::FileExists(dirs.Path("Saver.scr.part"))) << c.message;
  }
  // The saver would replace a file it is made of.
  Engine(100);
  Media("settings.txt", "StartUpImage=false\n");
  for (const auto& [what, output] : {std::pair{"the settings text", dirs.Path("settings.txt")},
                                     std::pair{"the engine", dirs.Path("engine")}}) {
    // Run without --force, and the whole error text is compared: the clash of paths is reported
    // alone, with no findings of the check around it.
    const Result result = Run("build --engine " + dirs.Path("engine") + " --settings " + dirs.Path("settings.txt") +
                              " -o " + output);
    EXPECT_EQ(result.err, "saverpack: -o " + output + " is " + what + " " + output +
                              ", which the saver would replace; choose another output file\n");
  }
  // Both inputs must still have their old contents, which shows that the refusal comes before the
  // output is opened for writing.
  EXPECT_EQ(Slurp(dirs.Path("settings.txt")), "StartUpImage=false\n");
  EXPECT_EQ(ReadFileBytes(dirs.Path("engine")), Bytes(100, 0x7f));
  const Result noSettings = Run("build --engine " + dirs.Path("engine") + " -o " + dirs.Path("x.scr"));
  EXPECT_EQ(noSettings.err, "saverpack: build needs --settings\n");
  const Result missingEngine = Run("build --engine " + dirs.Path("none") + " --settings " + dirs.Path("settings.txt") +
                                   " -o " + dirs.Path("x.scr"));
  EXPECT_THAT(missingEngine.err, testing::StartsWith("saverpack: cannot read the engine " + dirs.Path("none")));
  EXPECT_EQ(Run("--help").status, 0);
  EXPECT_NE(Run("").status, 0);
}

// Both programs name the one project version, which the packages are named by too.
TEST_F(Saverpack, BothProgramsPrintTheProjectVersion) {
  EXPECT_EQ(Run("--version").out, "saverpack " SAVER_VERSION "\n");
  const std::string engine = saverpack_tests::ProgramPath("saverengine");
  EXPECT_EQ(saverpack_tests::RunCommand(engine + " --version >" + dirs.Path("version.txt")), 0);
  EXPECT_EQ(Slurp(dirs.Path("version.txt")), "saverengine " SAVER_VERSION "\n");
}

TEST_F(Saverpack, BuildRefusesWhatTheCheckFindsErrorsInUnlessForced) {
  Engine(10);
  // Backgrounds are switched on but counted as none, and the configuration picture is left empty.
  // The test expects exactly 7 errors from these lines, so a change to the rules of the check can
  // alter that number.
  const std::string settings = "BgEnabled=true\nBgImgCount=0\nConfigBitmap=\n";
  const Result refused = Build(settings);
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, testing::HasSubstr("settings.txt: error: ConfigBitmap: missing: the saver reads ConfigPointer"));
  EXPECT_THAT(refused.err, testing::HasSubstr("saverpack: 7 errors in " + dirs.Path("settings.txt") +
                                              " (listed above): the saver would fail; fix them, or pack anyway with --force\n"));
  EXPECT_FALSE(platform::FileExists(dirs.Path("Saver.scr")));
  // The same settings again: with --force the errors no longer stop the build, and it ends with
  // status 0.
  const Result forced = Build(settings, " --force");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(platform::FileExists(dirs.Path("Saver.scr")));
}

TEST_F(Saverpack, InfoFindsItemsThatAreMissingOrReachPastTheEnd) {
  // The index describes three backgrounds in three states: 0 is whole, 1 has an entry that points
  // far past the end of this small file, and 2 has no entry although the count is 3. AudioNo holds
  // an escape sequence, which is also no number.
  testhelpers::PackageWriter writer;
  writer.Item("ConfigPointer", "ConfigSize", BytesOf("config"))
      .Item("BgPointer0", "BgSize0", BytesOf("background"))
      .IndexLine("BgPointer1=900000")
      .IndexLine("BgSize1=5")
      .Setting("StartUpImage", "false")
      .Setting("BgEnabled", "true")
      .Setting("BgImgCount", "3")
      .Setting("AudioNo", "\x1b[2J");
  writer.WriteTo(dirs.Path("Damaged.scr"));
  const Result result = Run("info " + dirs.Path("Damaged.scr"));
  // A listing that finds errors ends with 1, where a refused build ends with 2.
  EXPECT_EQ(result.status, 1);
  const std::string prefix = dirs.Path("Damaged.scr") + ": error: ";
  EXPECT_THAT(result.out, testing::HasSubstr(prefix + "BgFileName1: BgPointer1 at 900000 with 5 bytes does not lie inside the file"));
  EXPECT_THAT(result.out, testing::HasSubstr(prefix + "BgFileName2: BgPointer2 is not in the package's index, and the saver reads it"));
  // Control characters from the package never reach the terminal.
  EXPECT_THAT(result.out, testing::HasSubstr("AudioNo=?[2J"));
  // The 4 counts lines of the settings text, in which AudioNo is the fourth. The escape character
  // is shown as a question mark in the message too.
  EXPECT_THAT(result.out, testing::HasSubstr("Damaged.scr:4: error: AudioNo: '?[2J' is not a valid integer value"));
  EXPECT_THAT(result.out, testing::Not(testing::HasSubstr("\x1b")));
  // The number of errors is left open. The expression has to match all of the error text, so the
  // findings themselves must be on standard output.
  EXPECT_THAT(result.err, testing::MatchesRegex("saverpack: [0-9]+ errors in " + dirs.Path("Damaged.scr") + "\n"));

  // At 14 bytes the file ends long before the place where a package would begin.
  WriteFileBytes(dirs.Path("Short.scr"), BytesOf("just a program"));
  const Result shortFile = Run("info " + dirs.Path("Short.scr"));
  EXPECT_NE(shortFile.status, 0);
  EXPECT_EQ(shortFile.err, "saverpack: " + dirs.Path("Short.scr") + " holds no package: it ends before offset 620000\n");
}

}  // namespace
