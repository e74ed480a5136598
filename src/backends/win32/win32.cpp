/*
 * Gathers the Windows calls that need care with lengths, error codes or order: text conversion,
 * system messages, replacing a file and making windows. Conversions measure first and then fill a
 * string of that size. CreateFresh relies on RemoveName to clear the name and to leave the last
 * error describing why it could not.
 */
#include "backends/win32/win32.h"

namespace platform::win32 {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  // The explicit length keeps a terminator out of the count: a euro sign is 3 bytes of UTF-8 and
  // gives n = 1. A failed call gives 0 and so an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string narrow(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), n, nullptr,
                        nullptr);
  return narrow;
}

std::string SystemErrorText(DWORD code) {
  wchar_t buffer[512];
  // Inserts are ignored because no arguments are passed for placeholders such as %1.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, buffer, DWORD(std::size(buffer)), nullptr);
  // The final full stop goes too, so "Access is denied." plus a line break ends as "Access is
  // denied".
  while (n > 0 && (buffer[n - 1] == L'\n' || buffer[n - 1] == L'\r' || buffer[n - 1] == L'.'))
    --n;
  if (n == 0) return "error " + std::to_string(code);
  return Narrow(std::wstring_view(buffer, n));
}

namespace {

bool SetAttributes(HANDLE file, FILE_BASIC_INFO basic, DWORD attributes) {
  // Zero would tell Windows to leave the attributes unchanged, so a file whose sole mark was
  // read-only needs NORMAL to lose it.
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Removes the name only, as for a link: a read-only mark, which belongs to the file the name
// leads to, is lifted while the name goes and then put back.
bool RemoveName(const std::wstring& path) {
  // The reparse flag opens a symbolic link itself, not its target.
  HANDLE file = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // A name that does not exist counts as removed; other failures to open do not.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  FILE_BASIC_INFO basic{};
  FILE_DISPOSITION_INFO disposition{TRUE};
  bool removed = GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic);
  const DWORD attributes = basic.FileAttributes;
  const bool readOnly = removed && (attributes & FILE_ATTRIBUTE_READONLY);
  if (readOnly) removed = SetAttributes(file, basic, attributes & ~FILE_ATTRIBUTE_READONLY);
  removed = removed && SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                                  sizeof disposition);
  // Saved now because restoring the attributes and closing the handle may overwrite it; callers
  // read it after a failure.
  const DWORD error = GetLastError();
  if (readOnly) SetAttributes(file, basic, attributes);
  CloseHandle(file);
  SetLastError(error);
  return removed;
}

}  // namespace

HANDLE CreateFresh(const std::wstring& path, DWORD access) {
  if (!RemoveName(path)) return INVALID_HANDLE_VALUE;
  // CREATE_NEW fails if the name has been taken again since the removal, and share mode 0 keeps
  // other openers out.
  return CreateFileW(path.c_str(), access, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

HWND CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner) {
  RegisterWindowClass(className, procedure);
  HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // Set after creation, so messages sent during CreateWindowExW reach the procedure while
  // GWLP_USERDATA is still zero.
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

}  // namespace platform::win32
