/*
 * Holds a lock between processes as an open handle to a side file: share mode 0 makes every other
 * open of it fail. Acquire retries until it gets the handle or time runs out, and the destructor
 * closes it, which also deletes the file.
 */
#include "platform/filelock.h"

#include <windows.h>

#include <string>

#include "platform/win32/paths.h"

namespace plat {
FileChangeLock::~FileChangeLock() {
  if (m_handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool FileChangeLock::Acquire(const char16_t* path, unsigned timeoutMs) {
  if (!path || !*path || m_handle != -1) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Beside the file a save replaces: links followed, every spelling of it one name.
  const std::wstring lockPath = FinalPath(reinterpret_cast<const wchar_t*>(path)) + L".lock";
  const DWORD start = ::GetTickCount();
  for (;;) {
    const HANDLE file = ::CreateFileW(
        lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      m_handle = reinterpret_cast<intptr_t>(file);
      return true;
    }
    const DWORD error = ::GetLastError();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A
    // timeoutMs of 0 means one attempt.
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
        ::GetTickCount() - start >= timeoutMs) {
      ::SetLastError(error);
      return false;
    }
    ::Sleep(10);
  }
}

}  // namespace plat
