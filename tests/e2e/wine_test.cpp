// The Windows engine under Wine on a private X display: its size, the full-screen saver of a
// packed demo saver compared with the frame --render makes of the same moment, the single
// instance, the dialog storing into the registry, the preview inside another program's window,
// the video, and savers made and checked with the Windows saverpack. Skipped until the Windows engine the build names (SAVER_WINDOWS_ENGINE) is built,
// and where Wine or Xvfb is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "backends/sim/png.h"
#include "e2e/e2e_support.h"
#include "e2e/two_heads.h"
#include "e2e/xvfb_display.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/temp_dirs.h"
#include "platform/regstore.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr const char* kWine = "/usr/bin/wine";
constexpr const char* kEngine = SAVER_WINDOWS_ENGINE;
constexpr int kTimeoutMs = 60000;
constexpr int kBootTimeoutMs = 240000;
// Where the package starts in a saver file: the engine must end before it.
constexpr std::uintmax_t kPackageOffset = 620000;

std::string HelperPath(const std::string& name) {
  return (std::filesystem::path(kEngine).parent_path() / name).string();
}

// The frame's pixels where the screenshot has them.
int Mismatches(const gfx::TBitmap& shot, const gfx::TBitmap& expected, int left, int top) {
  if (shot.Width() < left + expected.Width() || shot.Height() < top + expected.Height())
    return expected.Width() * expected.Height();
  int count = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      count += shot.GetPixel(left + x, top + y) != expected.GetPixel(x, y);
  return count;
}

class OnWine : public testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kEngine))
      GTEST_SKIP() << "no Windows engine at " << kEngine << " (scripts/build-windows.sh builds it)";
    if (!std::filesystem::exists(kWine)) GTEST_SKIP() << "Wine is not installed";
    if (!std::filesystem::exists(e2e::kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
    StartDisplay();
    ASSERT_NE(X(), nullptr) << "the X server did not start";
    // A new prefix is made before the first run, which could take longer than a test waits for
    // a picture; an existing one is checked in a moment.
    e2e::Process boot({"/usr/bin/wineboot"}, Env());
    ASSERT_EQ(boot.Wait(kBootTimeoutMs), 0) << boot.Stderr();
  }

  // Every Wine process of the test goes with it, so the next test's find none of this display.
  void TearDown() override {
    if (X()) e2e::Process({"/usr/bin/wineserver", "-k"}, Env()).Wait(kTimeoutMs);
  }

  // The display of the test: one screen of 320 x 240 here.
  virtual void StartDisplay() { server_ = std::make_unique<e2e::XvfbServer>("320x240x24"); }
  virtual Display* X() const { return server_ ? server_->X() : nullptr; }
  virtual std::string DisplayName() const { return server_ ? server_->Name() : ""; }

  std::map<std::string, std::string> Env() const {
    return {{"DISPLAY", DisplayName()},
            {"WINEPREFIX", WINE_PREFIX},
            {"WINEDEBUG", "-all"},
            // No offers to install the .NET and HTML runtimes.
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            // The saver's temporary files go to the test's folder, where the test sees them.
            {"SCREENSAVER_SYSTEM_DIR", WindowsPath(dirs.SystemDir())},
            // The saver keeps its preferences where a user's does, not under the private root
            // the test folders give the unit tests.
            {"SCREENSAVER_TEST_REGISTRY_ROOT", ""}};
  }

  std::unique_ptr<e2e::Process> Wine(std::vector<std::string> args) const {
    args.insert(args.begin(), kWine);
    return std::make_unique<e2e::Process>(args, Env());
  }

  // What a Wine command that ends with the exit status writes to standard output.
  std::string WineOutput(const std::vector<std::string>& args, int status = 0) const {
    const std::string out = dirs.Path("wine-output.txt");
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >" + out, kWine};
    command.insert(command.end(), args.begin(), args.end());
    e2e::Process process(command, Env());
    EXPECT_EQ(process.Wait(kTimeoutMs), status) << process.Stderr();
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The saver's temporary files left in its folder (the test's own, see Env) and in the
  // private folders of runs inside it.
  std::vector<std::string> TempFilesLeft() const {
    std::vector<std::string> left;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dirs.SystemDir(), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      if (it->path().filename().string().starts_with("temp.")) left.push_back(it->path().string());
    return left;
  }

  // The path as Windows programs see it: Wine's drive Z: is the root folder.
  static std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
  }

  // The demo saver packed with the Windows engine.
  std::string PackDemo() const {
    e2e::Process pack({SAVERPACK_PATH, "demo", "-o", dirs.Root(), "--engine", kEngine}, {});
    EXPECT_EQ(pack.Wait(kTimeoutMs), 0) << pack.Stderr();
    return dirs.Path("Demo.scr");
  }

  // The frame that --render of the Linux engine makes of the moment.
  gfx::TBitmap Rendered(const std::string& saver, int at) const {
    const std::string frames = dirs.Path("frames");
    e2e::Process render({SAVERENGINE_PATH, "--render", frames, "--package", saver, "--size",
                         "320x240", "--at", std::to_string(at)},
                        {});
    EXPECT_EQ(render.Wait(kTimeoutMs), 0) << render.Stderr();
    const std::string name = std::to_string(at);
    return platform::sim::ReadPng(frames + "/frame-" + std::string(7 - name.size(), '0') + name +
                                  ".png");
  }

  bool ScreenShows(const gfx::TBitmap& expected) const {
    return e2e::WaitFor(
        [&] { return Mismatches(e2e::Capture(X(), DefaultRootWindow(X())), expected, 0, 0) == 0; },
        kTimeoutMs);
  }

  // A key typed into the window: without a window manager nobody gives Wine's windows the
  // focus, so the test does.
  void TypeKey(e2e::XWindow window, unsigned long keysym) const {
    XSetInputFocus(X(), window, RevertToParent, CurrentTime);
    e2e::PressKey(X(), window, keysym);
  }

  // The topmost shown window that covers the whole screen: the full-screen saver's.
  e2e::XWindow FullScreenWindow() const {
    e2e::XWindow found = 0;
    e2e::WaitFor(
        [&] {
          ::Window root, parent, *children = nullptr;
          unsigned count = 0;
          if (!XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &count))
            return false;
          for (unsigned i = count; i-- > 0 && !found;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(X(), children[i], &a) && a.map_state == IsViewable &&
                a.width == 320 && a.height == 240)
              found = children[i];
          }
          XFree(children);
          return found != 0;
        },
        kTimeoutMs);
    return found;
  }

  testhelpers::TempDirs dirs;

private:
  std::unique_ptr<e2e::XvfbServer> server_;
};

TEST_F(OnWine, EngineEndsBeforeThePackageOffset) {
  EXPECT_LT(std::filesystem::file_size(kEngine), kPackageOffset);
}

// The start-up picture is shown from one second after the start for its display time of two
// seconds; a second full-screen saver meanwhile ends at once. Then the slideshow, the music
// (MCI sequencer) and the video (MCI avivideo) run without an error, whose message box would be
// captioned "Demo", until a key ends the saver. The 4 s clip plays a few times, each play to
// its end (Wine's video device, which reports each play, leaves its position on the last frame
// at the end, from where a new play would end at once).
TEST_F(OnWine, FullScreenSaverShowsTheStartUpPictureAndRunsUntilAKey) {
  const std::string saver = PackDemo();
  const gfx::TBitmap startUp = Rendered(saver, 2000);

  std::map<std::string, std::string> env = Env();
  env["WINEDEBUG"] = "-all,trace+mciavi";
  auto first = std::make_unique<e2e::Process>(std::vector<std::string>{kWine, saver, "/s"}, env);
  EXPECT_TRUE(ScreenShows(startUp)) << first->Stderr();
  auto second = Wine({saver, "/s"});
  EXPECT_EQ(second->Wait(kTimeoutMs), 0);
  EXPECT_TRUE(first->Running());

  EXPECT_EQ(e2e::WaitForWindowNamed(X(), "Demo", 8000), 0u) << "an error was shown";
  EXPECT_TRUE(first->Running());

  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(first->Wait(kTimeoutMs), 0) << first->Stderr();
  // The copies the music and the video played from went when their devices closed.
  EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});

  const std::string log = first->Stderr();
  int plays = 0;
  for (std::size_t at = log.find("MCIAVI_mciPlay ("); at != std::string::npos; at = log.find("MCIAVI_mciPlay (", at + 1))
    ++plays;
  EXPECT_GE(plays, 1) << "the video did not play";
  EXPECT_LE(plays, 5) << "the video's plays end at once";
}

// Explorer's double-click and "Test" start a saver with "/S".
TEST_F(OnWine, DoubleClickRunsTheSaverWithCapitalS) {
  const std::string saver = PackDemo();
  auto run = Wine({saver, "/S"});
  EXPECT_TRUE(ScreenShows(Rendered(saver, 2000))) << run->Stderr();
  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(run->Wait(kTimeoutMs), 0) << run->Stderr();
}

// Started by its short 8.3 name, the saver still goes by its long one: the dialog is titled
// with it (and the preferences' key is named after it).
TEST_F(OnWine, StartedByItsShortNameTheSaverKeepsItsLongName) {
  const std::string saver = dirs.Path("Holiday Photos.scr");
  std::filesystem::copy_file(PackDemo(), saver);
  std::string shortName = WineOutput({HelperPath("short_name.exe"), WindowsPath(saver)});
  while (!shortName.empty() && std::isspace(static_cast<unsigned char>(shortName.back()))) shortName.pop_back();
  ASSERT_NE(shortName.find('~'), std::string::npos) << shortName;

  auto dialog = Wine({shortName, "/c"});
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Holiday Photos", kTimeoutMs);
  ASSERT_NE(window, 0u) << dialog->Stderr();
  TypeKey(window, XK_Escape);
  EXPECT_EQ(dialog->Wait(kTimeoutMs), 0) << dialog->Stderr();
}

// What Windows' own "reg export" writes (UTF-16 after a byte-order mark) is a key file the
// Linux store reads.
TEST_F(OnWine, TheLinuxStoreReadsWhatWindowsExports) {
  const std::string key = "HKCU\\Software\\ScreenSaver\\Exported";
  for (const auto& [name, data] : {std::pair{"BgFullScreen", "1"}, {"Option8Logo0", "4294967295"}})
    ASSERT_EQ(e2e::Process({kWine, "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", data, "/f"}, Env())
                  .Wait(kTimeoutMs),
              0);
  const platform::TRegKeyPath path = {"Software", "ScreenSaver", "Exported"};
  const std::string file = platform::RegKeyFileName(path);
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  ASSERT_EQ(e2e::Process({kWine, "reg", "export", key, WindowsPath(file), "/y"}, Env()).Wait(kTimeoutMs), 0);
  ASSERT_TRUE(std::filesystem::exists(file));

  const platform::TRegKeyContents read = platform::RegReadKey(path);
  ASSERT_EQ(read.values.size(), 2u);
  EXPECT_EQ(read.values[0].name, "BgFullScreen");
  EXPECT_EQ(read.values[0].dword, 1u);
  EXPECT_EQ(read.values[1].name, "Option8Logo0");
  EXPECT_EQ(read.values[1].dword, 0xFFFFFFFFu);
}

// Return presses OK, which stores the saver's preferences in the registry; the next
// full-screen saver reads them and runs as before.
TEST_F(OnWine, DialogStoresItsValuesInTheRegistryForTheNextRun) {
  const std::string saver = PackDemo();
  const std::string key = "HKCU\\Software\\ScreenSaver\\Demo";
  e2e::Process({kWine, "reg", "delete", key, "/f"}, Env()).Wait(kTimeoutMs);

  auto dialog = Wine({saver, "/c"});
  const e2e::XWindow window = e2e::WaitForWindowNamed(X(), "Demo", kTimeoutMs);
  ASSERT_NE(window, 0u) << dialog->Stderr();
  TypeKey(window, XK_Return);
  EXPECT_EQ(dialog->Wait(kTimeoutMs), 0) << dialog->Stderr();

  const std::string stored = WineOutput({"reg", "query", key});
  EXPECT_NE(stored.find("BgFullScreen    REG_DWORD"), std::string::npos) << stored;
  EXPECT_NE(stored.find("AudioMute    REG_DWORD"), std::string::npos) << stored;

  auto next = Wine({saver, "/s"});
  EXPECT_TRUE(ScreenShows(Rendered(saver, 2000))) << next->Stderr();
  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(next->Wait(kTimeoutMs), 0) << next->Stderr();
}

// The settings' preview area is a window of another program; the preview runs inside it and
// ends when that window is closed. (What it draws there cannot be seen: Wine shows nothing that
// a process draws into its child of another process's window.)
TEST_F(OnWine, PreviewRunsInsideTheHostWindowUntilItCloses) {
  const std::string saver = PackDemo();
  const std::string hwndFile = dirs.Path("hwnd.txt");
  auto host = Wine({HelperPath("preview_host.exe"), hwndFile});
  const e2e::XWindow hostWindow = e2e::WaitForWindowNamed(X(), "Preview host", kTimeoutMs);
  ASSERT_NE(hostWindow, 0u) << host->Stderr();
  std::string hwnd;
  ASSERT_TRUE(e2e::WaitFor([&] { return bool(std::ifstream(hwndFile) >> hwnd); }, kTimeoutMs));

  auto preview = Wine({saver, "/p", hwnd});
  EXPECT_FALSE(preview->Wait(3000).has_value()) << "the preview ended with its host still there";

  e2e::RequestClose(X(), hostWindow);
  EXPECT_EQ(host->Wait(kTimeoutMs), 0) << host->Stderr();
  EXPECT_EQ(preview->Wait(kTimeoutMs), 0) << preview->Stderr();
}

// The saver maker of the Windows build, beside its engine.
class SaverpackOnWine : public OnWine {
protected:
  void SetUp() override {
    OnWine::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(std::filesystem::exists(saverpack_)) << "no saverpack.exe beside the Windows engine";
  }

  // An author's settings text NAME.txt of the test picture held for ten minutes (its
  // information picture too), with more lines, beside its media folder; returns its path.
  std::string WriteSettings(const std::string& name, const std::string& more = "") const {
    std::filesystem::create_directories(dirs.Path("media"));
    const testhelpers::Bytes picture = testhelpers::EncodeJpeg(e2e::TestPicture());
    std::ofstream(dirs.Path("media/quarters.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    const std::string path = dirs.Path(name + ".txt");
    std::ofstream(path) << "ConfigBitmap=media\\quarters.jpg\nStartUpImage=false\nImageScr=false\nNumberOfLogos=0\n"
                           "VideoScr=false\nBgEnabled=true\nBgImgCount=1\nBgFileName0=media\\quarters.jpg\n"
                           "BgImgSpeed0=25\nBgImgTrnTime0=600000\nBgPosX0=0\nBgPosY0=0\nBgBlockX0=10\nBgBlockY0=10\n"
                           "BgColorR0=0\nBgColorG0=0\nBgColorB0=0\nUseFullScreen0=false\nBgTiled0=false\n"
                           "BgMoved0=false\nBgHV0=false\n"
                        << more;
    return path;
  }

  const std::string saverpack_ = HelperPath("saverpack.exe");
};

// An author on Windows builds a saver from a settings text and a media folder with the engine
// beside saverpack.exe (its default); the saver shows the settings' picture full-screen.
TEST_F(SaverpackOnWine, BuildsASaverFromSettingsAndMediaThatShowsItsPicture) {
  const std::string settings = WriteSettings("Quarters", "BgTranstype0=0\nAudioEnabled=false\nAudioNo=0\n");
  const std::string saver = dirs.Path("Quarters.scr");
  const std::string built = WineOutput({saverpack_, "build", "--settings", WindowsPath(settings), "-o", WindowsPath(saver)});
  EXPECT_EQ(built.substr(0, built.find(';')), WindowsPath(saver) + ": 1 background, 0 logos, 0 music tracks, no video");
  ASSERT_TRUE(std::filesystem::exists(saver));

  auto run = Wine({saver, "/s"});
  EXPECT_TRUE(e2e::WaitFor([&] { return e2e::ShowsTheTestPicture(e2e::Capture(X(), DefaultRootWindow(X()))); },
                           kTimeoutMs))
      << run->Stderr();
  TypeKey(FullScreenWindow(), XK_Escape);
  EXPECT_EQ(run->Wait(kTimeoutMs), 0) << run->Stderr();
}

// A saver built in spite of its faults (--force): saverpack.exe check tells them in the words
// of the Linux saverpack, the music track that is no MIDI file read as the saver reads it, and
// exits with 1.
TEST_F(SaverpackOnWine, CheckReportsTheFaultsOfABadSaver) {
  const std::string settings = WriteSettings(
      "Bad", "BgTranstype0=99\nAudioEnabled=true\nAudioNo=1\nAudioFile0=media\\tune.mid\nTimeBetweenTracks0=0\n");
  std::ofstream(dirs.Path("media/tune.mid")) << "not music";
  const std::string saver = WindowsPath(dirs.Path("Bad.scr"));
  WineOutput({saverpack_, "build", "--force", "--settings", WindowsPath(settings), "-o", saver});
  EXPECT_EQ(WineOutput({saverpack_, "check", saver}, 1),
            saver + ":22: error: BgTranstype0: 99: there is no such transition: the slideshow stalls on this picture "
                    "for good (an integer from 0 to 38 (the transition that brings the picture in))\r\n" +
                saver + ":25: error: AudioFile0: the saver cannot play it: not a MIDI file (convert it to a MIDI or "
                        "wave file within the limits the manual lists)\r\n" +
                saver + ":1: warning: ConfigBitmap: the information picture is 96 x 64: the dialog shows it stretched "
                        "to 311 x 69 (make it 311 x 69 pixels)\r\n");
}

// A JPEG whose EXIF block, right after its start marker, gives the orientation in the byte
// order ('I': little-endian, 'M': big-endian).
testhelpers::Bytes WithOrientation(testhelpers::Bytes jpeg, int orientation, char order) {
  const bool little = order == 'I';
  testhelpers::Bytes tiff = {std::uint8_t(order), std::uint8_t(order)};
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) tiff.push_back(std::uint8_t(value >> 8 * (little ? k : bytes - 1 - k)));
  };
  put(42, 2), put(8, 4);                          // the header: the first directory at 8
  put(1, 2);                                      // one entry:
  put(0x0112, 2), put(3, 2), put(1, 4);           // the orientation, one SHORT,
  put(std::uint32_t(orientation) << (little ? 0 : 16), 4);  // at the start of the value field
  put(0, 4);                                      // no next directory
  testhelpers::Bytes segment = {0xFF, 0xE1, 0, std::uint8_t(2 + 6 + tiff.size()), 'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

std::pair<int, int> JpegSize(const std::string& path) {
  const testhelpers::Bytes bytes = testhelpers::ReadFileBytes(path);
  const std::size_t at = testhelpers::FindMarker(bytes, 0xC0);
  if (at == std::string::npos || at + 9 > bytes.size()) return {0, 0};
  return {bytes[at + 7] << 8 | bytes[at + 8], bytes[at + 5] << 8 | bytes[at + 6]};
}

// saverpack.exe new makes what the Linux saverpack new makes of the same photos: the settings,
// the progress lines, the pictures' sizes (turned upright by their EXIF orientation in either
// byte order, scaled to fit), and a JPEG the saver decodes as it is kept byte for byte.
TEST_F(SaverpackOnWine, NewMakesWhatTheLinuxSaverpackMakes) {
  std::filesystem::create_directories(dirs.Path("photos"));
  const auto write = [&](const std::string& name, const testhelpers::Bytes& bytes) {
    std::ofstream(dirs.Path("photos/" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  const testhelpers::Bytes plain = testhelpers::EncodeJpeg(testhelpers::PatternBitmap(96, 64));
  write("a.jpg", WithOrientation(plain, 6, 'I'));
  write("b.jpg", WithOrientation(plain, 3, 'M'));
  write("c.jpg", plain);
  write("d.jpg", testhelpers::EncodeJpeg(testhelpers::PatternBitmap(300, 200)));
  for (const std::string system : {"linux", "windows"}) std::filesystem::create_directories(dirs.Path(system));
  e2e::Process linux({SAVERPACK_PATH, "new", "--photos", dirs.Path("photos"), "--fit", "200x200", "-o",
                      dirs.Path("linux/Photos.txt")},
                     {});
  ASSERT_EQ(linux.Wait(kTimeoutMs), 0) << linux.Stderr();
  auto windows = Wine({saverpack_, "new", "--photos", WindowsPath(dirs.Path("photos")), "--fit", "200x200", "-o",
                       WindowsPath(dirs.Path("windows/Photos.txt"))});
  ASSERT_EQ(windows->Wait(kTimeoutMs), 0) << windows->Stderr();

  std::string progress = windows->Stderr();
  std::erase(progress, '\r');
  EXPECT_EQ(progress, linux.Stderr());
  EXPECT_NE(progress.find("a.jpg (re-encoded, turned upright)\nphoto 2 of at most 4: b.jpg (re-encoded, turned upright)\n"
                          "photo 3 of at most 4: c.jpg (kept)"),
            std::string::npos)
      << progress;
  const auto text = [&](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(dirs.Path("windows/Photos.txt")), text(dirs.Path("linux/Photos.txt")));
  for (const std::string picture : {"info.jpg", "photo0.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"})
    EXPECT_EQ(JpegSize(dirs.Path("windows/Photos-media/" + picture)), JpegSize(dirs.Path("linux/Photos-media/" + picture)))
        << picture;
  EXPECT_EQ(JpegSize(dirs.Path("windows/Photos-media/photo0.jpg")), std::make_pair(64, 96));
  EXPECT_EQ(JpegSize(dirs.Path("windows/Photos-media/photo3.jpg")), std::make_pair(200, 133));
  EXPECT_EQ(testhelpers::ReadFileBytes(dirs.Path("windows/Photos-media/photo2.jpg")), plain);
}

// Two monitors side by side; Wine finds them through Xinerama.
class OnWineTwoHeads : public OnWine {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kXinerama32))
      GTEST_SKIP() << "Wine sees one monitor only without the 32-bit Xinerama library (libxinerama1:i386)";
    if (!std::filesystem::exists(e2e::kXephyr)) GTEST_SKIP() << "Xephyr (xserver-xephyr) is not installed";
    OnWine::SetUp();
  }
  void StartDisplay() override { heads_ = std::make_unique<e2e::TwoHeadServer>(); }
  Display* X() const override { return heads_ ? heads_->X() : nullptr; }
  std::string DisplayName() const override { return heads_ ? heads_->Name() : ""; }

  // The viewable top-level window covering the second head, or 0.
  e2e::XWindow SecondHeadWindow() const {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    e2e::XWindow found = 0;
    if (!XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(X(), children[i], &a) && a.map_state == IsViewable &&
          a.x == kHeadWidth && a.width == kHeadWidth && a.height == kHeadHeight)
        found = children[i];
    }
    XFree(children);
    return found;
  }
  bool SecondHeadBlack() const {
    const gfx::TBitmap shot = heads_->CaptureHead(1);
    for (int y = 0; y < shot.Height(); y += 8)
      for (int x = 0; x < shot.Width(); x += 8)
        if (shot.GetPixel(x, y) != gfx::kBlackPixel) return false;
    return shot.Width() > 0;
  }

  static constexpr const char* kXinerama32 = "/usr/lib/i386-linux-gnu/libXinerama.so.1";
  static constexpr int kHeadWidth = e2e::TwoHeadServer::kHeadWidth;
  static constexpr int kHeadHeight = e2e::TwoHeadServer::kHeadHeight;
  std::unique_ptr<e2e::TwoHeadServer> heads_;
};

// The saver shows on the primary monitor, the second one is black, and a key or a mouse move
// over the second one ends the saver, whose windows all go.
TEST_F(OnWineTwoHeads, FullScreenSaverCoversTheSecondMonitorAndEndsOnInputOverIt) {
  const std::string saver = e2e::WriteTestSaver(dirs.Path("Plain.scr"));
  ::Window desktop = XCreateSimpleWindow(X(), DefaultRootWindow(X()), 0, 0, 2 * kHeadWidth,
                                         kHeadHeight, 0, 0, 0x808080);
  XMapWindow(X(), desktop);
  XSync(X(), False);
  const char* const inputs[] = {"a key", "a mouse move"};
  for (const char* input : inputs) {
    XWarpPointer(X(), None, DefaultRootWindow(X()), 0, 0, 0, 0, kHeadWidth / 2, kHeadHeight / 2);
    auto run = Wine({kEngine, "--package", saver, "/s"});
    e2e::XWindow cover = 0;
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
          cover = SecondHeadWindow();
          return cover && e2e::ShowsTheTestPicture(heads_->CaptureHead(0)) && SecondHeadBlack();
        },
        kTimeoutMs))
        << input << ": the saver and a black second monitor are not shown (does Wine see two monitors?)\n"
        << run->Stderr();
    if (std::string(input) == "a key") {
      TypeKey(cover, XK_Escape);
    } else {
      for (int step = 0; step < 100 && run->Running(); ++step) {
        const int along = 60 * (1 + step % 4);
        XWarpPointer(X(), None, DefaultRootWindow(X()), 0, 0, 0, 0, kHeadWidth + along, along);
        XSync(X(), False);
        ::usleep(100 * 1000);
      }
    }
    EXPECT_EQ(run->Wait(kTimeoutMs), 0) << input << " did not end the saver\n" << run->Stderr();
    EXPECT_TRUE(e2e::WaitFor([&] { return SecondHeadWindow() == 0 && !SecondHeadBlack(); }, 10000))
        << input << ": the second monitor stayed covered";
  }
}

}  // namespace
