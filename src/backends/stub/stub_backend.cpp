// A backend that does nothing: every platform service is present and inert. It links the core
// into a program of its own, to show what the core costs on a system before a real backend.
#include "backends/stub/stub_backend.h"

#include "base/exceptions.h"
#include "platform/filestream.h"
#include "platform/files.h"
#include "platform/mutex.h"
#include "platform/regstore.h"
#include "platform/threads.h"

namespace platform::stub {
namespace {

// Arming leaves no trace, so a pacer's handler never runs; CreatePacer does not even keep it.
class StubPacer : public Pacer {
public:
  void Arm(Millis) override {}
  void Disarm() override {}
};

// Bounds and visibility are remembered so that callers read back what they set. Pictures are
// dropped, and none is ever reported as waiting for a frame.
class StubPanel : public Panel {
public:
  void SetBounds(const TRect& bounds) override { bounds_ = bounds; }
  TRect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Visible() const override { return visible_; }
  void Present(const gfx::TBitmap&) override {}
  bool TakeWaitingPicture() override { return false; }
  void SetCursorHidden(bool) override {}

private:
  TRect bounds_;
  bool visible_ = false;
};

// The size is fixed at 640 x 480 whatever the host, and showing, hiding and presenting change
// nothing.
class StubWindow : public Window {
public:
  int Width() const override { return 640; }
  int Height() const override { return 480; }
  void Show() override {}
  void Hide() override {}
  void Present(const gfx::TBitmap&, std::span<const TRect>) override {}
  void SetCursorHidden(bool) override {}
  Panel& VideoPanel() override { return panel_; }

private:
  StubPanel panel_;
};

// Claims ownership unconditionally, with no lock behind it; Release leaves Owned() true.
class StubMutex : public TMutexHandle {
public:
  bool Owned() const override { return true; }
  void Release() override {}
};

}  // namespace

// Time stands still at 0, so code that waits for this clock to advance would not finish.
Millis StubLoop::Now() const { return 0; }
// The call is discarded, not queued: work that relies on a posted call does not happen.
void StubLoop::Post(std::function<void()>) {}
std::unique_ptr<Pacer> StubLoop::CreatePacer(PacerKind, ThreadPriority, std::function<void()>) {
  return std::make_unique<StubPacer>();
}
// Returns at once instead of waiting for Quit, so a program built around the loop goes straight on
// to its shutdown.
void StubLoop::Run() {}
void StubLoop::Quit() {}

std::unique_ptr<Window> StubApplication::CreateSaverWindow() { return std::make_unique<StubWindow>(); }
std::unique_ptr<Window> StubApplication::CreatePreviewWindow(std::uint64_t) { return std::make_unique<StubWindow>(); }

std::unique_ptr<MediaDevice> StubMediaDevices::Open(TMPDeviceTypes, const std::string& path) {
  // Failure is an exception rather than a null device, so a caller has to be ready to catch it.
  throw base::EMCIDeviceError("Cannot open " + path + ": no media devices");
}

}  // namespace platform::stub

namespace platform {

std::string SystemDir() { return "."; }
TPrivateSystemDir::TPrivateSystemDir() {}
TPrivateSystemDir::~TPrivateSystemDir() {}
std::string RunningProgramPath() { return {}; }
// Copying fails on the source side, which agrees with FileExists finding no file.
TCopyResult CopyFileTo(const std::string&, const std::string&) { return TCopyResult::crSourceFailed; }
bool RemoveFile(const std::string&) { return false; }
void DeleteLeftovers(const std::string&) {}
void SetNormalAttributes(const std::string&) {}
bool FileExists(const std::string&) { return false; }
bool MakeDir(const std::string&) { return false; }

TFileStream::TFileStream(const std::string& path, TFileMode) : path_(path) {
  // Throwing here means this constructor never yields a stream, whatever the mode; the
  // zero-returning members below complete the class's definition.
  throw base::EFOpenError(base::Format(base::msg::FOpen, path));
}
TFileStream::~TFileStream() = default;
std::int64_t TFileStream::Read(void*, std::int64_t) { return 0; }
std::int64_t TFileStream::Write(const void*, std::int64_t) { return 0; }
std::int64_t TFileStream::Seek(std::int64_t, base::TSeekOrigin) { return 0; }
std::int64_t TFileStream::Size() { return 0; }

// Opening finds no mutex while creating succeeds, even twice for the same name, so there is no
// exclusion between holders.
std::unique_ptr<TMutexHandle> OpenNamedMutex(const std::string&) { return nullptr; }
std::unique_ptr<TMutexHandle> CreateNamedMutex(const std::string&) { return std::make_unique<stub::StubMutex>(); }
void ReleaseMutex(TMutexHandle*) {}

std::string RegistryDir() { return {}; }
std::string RegKeyFileName(const TRegKeyPath&) { return {}; }
// The registry looks empty and cannot be written: reads give no contents, and preparing or writing
// a key returns false. Names are still accepted as storable, so a save fails at the key and not at
// the name.
bool RegKeyExists(const TRegKeyPath&) { return false; }
TRegKeyContents RegReadKey(const TRegKeyPath&) { return {}; }
bool RegPrepareKey(const TRegKeyPath&) { return false; }
bool RegCanStoreName(std::string_view) { return true; }
bool RegWriteKey(const TRegKeyPath&, const TRegValues&) { return false; }

void ApplyThreadPriority(ThreadPriority) {}
// One processor is the smallest count that still describes a machine able to run the program.
int ProcessorsThisProcessMayUse() { return 1; }

}  // namespace platform
