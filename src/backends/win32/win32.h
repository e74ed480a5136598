#pragma once
// The Windows API for the backend, with the text conversions every call needs: the program's
// texts are UTF-8, the API's are UTF-16. Only files of this folder include it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The system's text for an error code, without its trailing line break.
std::string SystemErrorText(DWORD code);

// Removes whatever has the name, then makes a new file there that admits no other opener; a
// link planted in its place is replaced, never followed. INVALID_HANDLE_VALUE when the old
// file cannot go (GetLastError says why: ERROR_SHARING_VIOLATION while someone holds it open)
// or the new one cannot be made.
HANDLE CreateFresh(const std::wstring& path, DWORD access);

// Registers a window class of this program, with the arrow cursor; registering it again does
// nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr);
// A message-only window of its own class whose GWLP_USERDATA is owner; null when it cannot be made.
HWND CreateMessageWindow(const wchar_t* className, WNDPROC procedure, void* owner);

}  // namespace platform::win32
