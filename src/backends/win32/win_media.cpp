/*
 * Plays sequencer, wave and AVI files, each through its own MCI device, and tells the caller when
 * a play ends. The constructor makes a notification window before it opens the device, since a
 * video needs it as parent and each play sends its notice there. Play returns without waiting; the
 * notice later passes through NotifyProc to Notified, which calls the callback, so the thread that
 * made the device must keep handling messages.
 */
#include "backends/win32/win_media.h"

#include "backends/win32/win32.h"
// The multimedia API is not part of the lean set; its video commands build on it.
#include <mmsystem.h>
#include <digitalv.h>

#include <functional>
#include <string>

#include "backends/win32/win_window.h"
#include "base/exceptions.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kNotifyClass[] = L"SaverEngineMci";

const wchar_t* DeviceName(TMPDeviceTypes type) {
  switch (type) {
    case TMPDeviceTypes::dtSequencer:
      return L"sequencer";
    case TMPDeviceTypes::dtWaveAudio:
      return L"waveaudio";
    case TMPDeviceTypes::dtAVIVideo:
      break;
  }
  return L"avivideo";
}

std::string MciErrorText(MCIERROR error) {
  wchar_t text[MAXERRORLENGTH] = {};
  if (!mciGetErrorStringW(error, text, MAXERRORLENGTH)) return "MCI error " + std::to_string(error);
  return Narrow(text);
}

class MciDevice : public MediaDevice {
public:
  MciDevice(TMPDeviceTypes type, const std::string& path) : type_(type) {
    CreateNotifyWindow();
    MCI_DGV_OPEN_PARMSW open{};
    // The open block takes pointers to writable text, so both names are copied into strings that
    // live until MCI_OPEN returns.
    std::wstring device = DeviceName(type);
    std::wstring element = Widen(path);
    open.lpstrDeviceType = device.data();
    open.lpstrElementName = element.data();
    DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT;
    // A video opens as a hidden child of the notification window until it gets a panel.
    if (type == TMPDeviceTypes::dtAVIVideo) {
      open.hWndParent = notify_;
      open.dwStyle = WS_CHILD;
      flags |= MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS;
    }
    if (MCIERROR error = mciSendCommandW(0, MCI_OPEN, flags, DWORD_PTR(&open))) {
      // The destructor does not run for an object whose constructor throws, so the window is
      // destroyed here.
      DestroyWindow(notify_);
      throw base::EMCIDeviceError("Cannot open " + path + ": " + MciErrorText(error));
    }
    device_ = open.wDeviceID;
    path_ = path;
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    // Position and length are reported in the same format, so the comparison in AtEnd holds even
    // if the device refuses milliseconds.
    mciSendCommandW(device_, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, DWORD_PTR(&set));
  }

  ~MciDevice() override {
    // The callback is dropped first, so that no notice can call it during the close. The device
    // closes before its window goes, because a video may be a child of that window.
    ended_ = nullptr;
    mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, 0);
    SetWindowLongPtrW(notify_, GWLP_USERDATA, 0);
    DestroyWindow(notify_);
  }
  MciDevice(const MciDevice&) = delete;
  MciDevice& operator=(const MciDevice&) = delete;

  void Play(std::function<void()> ended) override {
    // The notice of a superseded play can arrive when ended_ already holds the new callback;
    // Notified ignores it by its code, so the new callback is kept.
    ended_ = std::move(ended);
    playedToEnd_ = false;
    MCI_PLAY_PARMS play{};
    play.dwCallback = DWORD_PTR(notify_);
    if (MCIERROR error = mciSendCommandW(device_, MCI_PLAY, MCI_NOTIFY, DWORD_PTR(&play)))
      throw base::EMCIDeviceError("Cannot play " + path_ + ": " + MciErrorText(error));
  }

  // A play that ended by itself went to the end, wherever the device then puts its position:
  // some leave it on the last frame, short of the length, from where a play ends at once.
  bool AtEnd() const override {
    // With a length of 5000 and a position of 4960, this is true after a successful notice and
    // false after an aborted play.
    return playedToEnd_ || Status(MCI_STATUS_POSITION) >= Status(MCI_STATUS_LENGTH);
  }

  void Rewind() override {
    MCI_SEEK_PARMS seek{};  // a device may refuse a seek without its block
    mciSendCommandW(device_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, DWORD_PTR(&seek));
    // Otherwise AtEnd would still be true at the start of the media.
    playedToEnd_ = false;
  }

  void SetDisplay(Panel* panel, const TRect& destination) override {
    if (type_ != TMPDeviceTypes::dtAVIVideo) return;
    CheckVideoDestination(destination);
    // A null panel, or one that is not a WinPanel, gives null here: the video goes back to the
    // notification window and is hidden.
    auto* shown = dynamic_cast<WinPanel*>(panel);
    MCI_DGV_WINDOW_PARMSW window{};
    window.hWnd = shown ? shown->Handle() : notify_;
    window.nCmdShow = shown ? SW_SHOWNA : SW_HIDE;
    mciSendCommandW(device_, MCI_WINDOW, MCI_DGV_WINDOW_HWND | MCI_DGV_WINDOW_STATE | MCI_WAIT,
                    DWORD_PTR(&window));
    if (destination.IsEmpty()) return;
    MCI_DGV_PUT_PARMS put{};
    // MCI reads this rectangle as left, top, width and height, not right and bottom: an area from
    // (10, 20) to (330, 260) is passed as 10, 20, 320, 240.
    put.rc = RECT{destination.Left, destination.Top, destination.Width(), destination.Height()};
    mciSendCommandW(device_, MCI_PUT, MCI_DGV_PUT_DESTINATION | MCI_DGV_RECT | MCI_WAIT,
                    DWORD_PTR(&put));
  }

private:
  DWORD_PTR Status(DWORD item) const {
    // The block starts zeroed, so a query that fills in nothing reads as 0; if both of AtEnd's
    // queries do, it is true, as 0 >= 0.
    MCI_STATUS_PARMS status{};
    status.dwItem = item;
    mciSendCommandW(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, DWORD_PTR(&status));
    return status.dwReturn;
  }

  void CreateNotifyWindow() {
    notify_ = CreateMessageWindow(kNotifyClass, NotifyProc, this);
    if (!notify_) throw base::EMCIDeviceError("Cannot open a media device: no window for it");
  }

  // A play that a later one superseded, or that a close aborted, is not an end.
  void Notified(WPARAM how) {
    if (how == MCI_NOTIFY_SUPERSEDED || how == MCI_NOTIFY_ABORTED || !ended_) return;
    // A play that failed midway still calls the callback, but does not count as played to the end.
    playedToEnd_ = how == MCI_NOTIFY_SUCCESSFUL;
    // The callback is moved out and ended_ emptied before the call, so it runs once per play and
    // may itself call Play, whose new callback then stays in ended_.
    std::function<void()> ended = std::move(ended_);
    ended_ = nullptr;
    ended();
  }

  static LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* device = reinterpret_cast<MciDevice*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The notice carries its device's id in l; one for another id gets the default handling.
    if (device && message == MM_MCINOTIFY && MCIDEVICEID(l) == device->device_) {
      device->Notified(w);
      return 0;
    }
    return DefWindowProcW(window, message, w, l);
  }

  const TMPDeviceTypes type_;
  HWND notify_ = nullptr;
  MCIDEVICEID device_ = 0;
  std::string path_;
  std::function<void()> ended_;
  bool playedToEnd_ = false;
};

}  // namespace

std::unique_ptr<MediaDevice> MciMediaDevices::Open(TMPDeviceTypes type, const std::string& path) {
  return std::make_unique<MciDevice>(type, path);
}

}  // namespace platform::win32
