/*
 * Checks how TPackage opens a saver's program file: the file is copied to temp.scr in the system
 * directory, and index and settings are read from that copy. UseProgram writes a package and names
 * it as the running module, whose path then goes to Open together with a hold. phLockedFile keeps
 * the copy open on disk until Close, while phMemory loads it and deletes the file. Further tests
 * cover line ends, unusual data pointers, files that fail and, outside Windows, a second process
 * that meets a held copy.
 */
#include "package/package.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "base/exceptions.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/files.h"

namespace {

using package::TPackage;
using package::TPackageHold;
using testhelpers::Bytes;
using testhelpers::BytesOf;
using testhelpers::PackageWriter;

class PackageTest : public ::testing::Test {
protected:
  // The module file name outlives the fixture, so it is reset to keep one test's program from
  // reaching the next.
  void TearDown() override { platform::SetModuleFileName(""); }

  // Writes the package as the running program file and returns its path.
  std::string UseProgram(const PackageWriter& writer, const std::string& name = "Ririzave Vedez.scr") {
    const std::string path = writer.WriteTo(dirs_.Path(name));
    platform::SetModuleFileName(path);
    return path;
  }

  // The offsets expected in the tests follow from these items: "MThd-track" fills 10 bytes from
  // 630000, so BgPointer0 is 630010, and the picture's 2 + 10 + 2 = 14 bytes put DataPointer at
  // 630024. The row of stars is a settings line without name and value, and the blanks around
  // "spaced" have to survive reading.
  static PackageWriter Sample() {
    PackageWriter writer;
    writer.Item("AudioPointer0", "AudioCount0", BytesOf("MThd-track"))
        .Item("BgPointer0", "BgSize0", BytesOf("\xFF\xD8jpeg-bytes\xFF\xD9"))
        .Setting("BgEnabled", "true")
        .Setting("BgImgCount", "1")
        .SettingsText("*******************************************\r\n")
        .Setting("Text1", " spaced ");
    return writer;
  }

  std::string CopyPath() const { return dirs_.SystemDir() + "/temp.scr"; }

  testhelpers::TempDirs dirs_;
};

TEST_F(PackageTest, SaverHoldsTheCopyOpenUntilClosed) {
  UseProgram(Sample());
  TPackage package;
  package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
  EXPECT_EQ(package.SystemDir(), dirs_.SystemDir());
  EXPECT_EQ(package.SaverName(), "Ririzave Vedez");
  EXPECT_EQ(package.PackageCopyPath(), CopyPath());
  EXPECT_EQ(package.IndexValue("BgPointer0"), "630010");
  EXPECT_EQ(package.IndexInt("DataPointer"), 630024);
  EXPECT_EQ(package.SettingText(package::keys::Text1), " spaced ");
  EXPECT_TRUE(package.SettingIsTrue(package::keys::BgEnabled));

  EXPECT_TRUE(platform::FileExists(CopyPath()));
  // The removal has to fail while the package is open, so that the copy cannot disappear under a
  // running saver.
  EXPECT_FALSE(platform::RemoveFile(CopyPath())) << "held without sharing";
  package.Close();
  EXPECT_EQ(package.PackageStream(), nullptr);
  EXPECT_FALSE(platform::FileExists(CopyPath())) << "closed, made normal and deleted";
}

TEST_F(PackageTest, DialogHoldsTheWholeCopyInMemoryAndDeletesTheFile) {
  const PackageWriter writer = Sample();
  UseProgram(writer);
  TPackage package;
  package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phMemory);
  // Nothing depends on the file once it has been read, so it is gone as soon as Open returns.
  EXPECT_FALSE(platform::FileExists(CopyPath()));
  // The stream's type tells the holds apart: here it has to be a memory stream, and its size shows
  // that it holds the whole file, not just the index and settings.
  auto* memory = dynamic_cast<base::TMemoryStream*>(package.PackageStream());
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->Size(), static_cast<std::int64_t>(writer.Build().size()));
  EXPECT_EQ(package.SettingInt(package::keys::BgImgCount), 1);
}

TEST_F(PackageTest, OpeningTwiceReplacesTheFirstPackage) {
  UseProgram(Sample());
  TPackage package;
  package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
  // Both packages are copied to the same temp.scr, so the second Open can succeed only after the
  // first copy has been let go.
  UseProgram(PackageWriter().Setting("BgImgCount", "7"), "Other.scr");
  package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
  EXPECT_EQ(package.SaverName(), "Other");
  EXPECT_EQ(package.SettingInt(package::keys::BgImgCount), 7);
  // An index entry of the first package now reads as empty, so the lists are replaced and not
  // merged.
  EXPECT_EQ(package.IndexValue("BgPointer0"), "");
}

TEST_F(PackageTest, BlocksReadTheSameWithAnyLineEndAndIgnoreBytesAfterTheIndexText) {
  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    // The bytes after the index text look like index lines with the offsets 5 and 1, which must
    // not take the place of the real ones.
    UseProgram(Sample().LineEnd(lineEnd).AfterIndex(BytesOf("DataPointer=5\nBgPointer0=1\n")));
    TPackage package;
    package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phMemory);
    EXPECT_EQ(package.IndexInt("BgPointer0"), 630010) << testing::PrintToString(lineEnd);
    EXPECT_EQ(package.IndexInt("DataPointer"), 630024);
    EXPECT_EQ(package.SettingInt(package::keys::BgImgCount), 1);
    EXPECT_EQ(package.SettingText(package::keys::Text1), " spaced ");
  }
}

TEST_F(PackageTest, DataPointerRules) {
  // The offset just past the last byte. From there on no settings text is left, so the package
  // opens with an empty list and does not fail.
  const auto end = static_cast<std::int64_t>(Sample().Build().size());
  struct Case {
    std::string dataPointer;
    const char* error;  // nullptr: opens
    bool emptySettings;
  } cases[] = {
      {"", "'' is not a valid integer value", false},
      {"63x", "'63x' is not a valid integer value", false},
      {std::to_string(end), nullptr, true},
      {std::to_string(end + 1000), nullptr, true},
      {"-1", "Stream read error", false},
      {"630010", nullptr, false},
  };
  // The row 630010 points at the picture instead of the settings. It opens all the same, and the
  // list is not empty, because the text is read from that offset on.
  for (const auto& c : cases) {
    UseProgram(Sample().RawIndex("BgPointer0=630010\r\nDataPointer=" + c.dataPointer + "\r\n"));
    for (auto hold : {TPackageHold::phMemory, TPackageHold::phLockedFile}) {
      TPackage package;
      try {
        package.Open(platform::ModuleFileName(), platform::SystemDir(), hold);
        EXPECT_EQ(c.error, nullptr) << c.dataPointer;
        EXPECT_EQ(package.SettingsList().Count() == 0, c.emptySettings) << c.dataPointer;
      } catch (const base::Exception& e) {
        // Ends the test on an unexpected error before the next line compares the message with a
        // null pointer.
        ASSERT_NE(c.error, nullptr) << c.dataPointer << ": " << e.Message();
        EXPECT_EQ(e.Message(), c.error);
        // The index is loaded before DataPointer is converted or used, so its entries can still be
        // read after the failure.
        EXPECT_EQ(package.IndexInt("BgPointer0"), 630010) << "what was loaded stays";
      }
    }
  }
}

TEST_F(PackageTest, AProgramFileWithoutAPackageHasNoDataPointer) {
  UseProgram(PackageWriter());
  // These 14 bytes end far before offset 630000, so there is no index to read; DataPointer comes
  // out as empty text, and its conversion raises the error.
  testhelpers::WriteFileBytes(dirs_.Path("Plain.scr"), BytesOf("just a program"));
  platform::SetModuleFileName(dirs_.Path("Plain.scr"));
  TPackage package;
  try {
    package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
    ADD_FAILURE();
  } catch (const base::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'' is not a valid integer value");
  }
}

TEST_F(PackageTest, CopyFailuresNameTheFileThatFailed) {
  UseProgram(Sample());
  {
    TPackage package;
    platform::SetModuleFileName(dirs_.Path("Missing.scr"));
    try {
      package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phMemory);
      ADD_FAILURE();
    } catch (const base::EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + dirs_.Path("Missing.scr"));
    }
    EXPECT_EQ(package.SaverName(), "Missing") << "what was set up before the error stays";
  }
  // A copy that cannot be written is not read, nor is whatever stands in its place.
  std::filesystem::create_directory(CopyPath());
  // The program file exists again, so the failure now comes from the directory that stands at the
  // path of the copy. It is a create error, where the missing program gave an open error.
  UseProgram(Sample());
  TPackage package;
  try {
    package.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
    ADD_FAILURE();
  } catch (const base::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + CopyPath());
  }
}

#ifndef _WIN32  // The second process is a POSIX child.
// The length is passed along because picture bytes may include zeros, which would end a C string
// early.
std::string Contents(base::TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// A saver holds temp.scr; a dialog of another saver file in a second process can neither
// replace the copy nor open it.
TEST_F(PackageTest, ASecondProcessCannotReplaceOrOpenAHeldCopy) {
  const Bytes original = Sample().Build();
  UseProgram(Sample());
  TPackage saver;
  saver.Open(platform::ModuleFileName(), platform::SystemDir(), TPackageHold::phLockedFile);
  // Written before the fork, so the child only has to open it.
  const std::string other = PackageWriter().Setting("BgImgCount", "9").WriteTo(dirs_.Path("Other.scr"));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child has to leave through _exit. Returning from the test body would run the fixture's
  // clean-up and the rest of the test run a second time, on files the parent still uses.
  if (child == 0) {
    // A failed expectation in the child would not reach the parent's results, so the outcomes are
    // collected as bits and handed over as the exit status. Both holds are tried, and a status of
    // 3 would mean that 1 and 2 both occurred.
    int failures = 0;
    platform::SetModuleFileName(other);
    for (auto hold : {TPackageHold::phMemory, TPackageHold::phLockedFile}) {
      try {
        TPackage dialog;
        dialog.Open(other, platform::SystemDir(), hold);
        failures |= 1;
      } catch (const base::EFOpenError& e) {
        if (e.Message() != "Cannot open file " + CopyPath()) failures |= 2;
      } catch (...) {
        failures |= 4;
      }
    }
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only for a child that ended normally, so a child killed by a signal
  // is caught here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: other message, 4: other error";

  // The attempts must leave the copy byte for byte as it was, and the parent must still be able to
  // read items through the stream it holds.
  EXPECT_EQ(testhelpers::ReadFileBytes(CopyPath()), original);
  base::TMemoryStream picture;
  saver.CopyPackageItem("BgPointer0", "BgSize0", picture);
  EXPECT_EQ(Contents(picture), "\xFF\xD8jpeg-bytes\xFF\xD9");
}

#endif

}  // namespace
