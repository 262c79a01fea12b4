/*
 * Opens the path and asks the handle for its name, returning the input if either step fails.
 * Backup semantics are needed to open folders.
 */
#include "platform/win32/paths.h"

#include <windows.h>

namespace plat {

std::wstring FinalPath(const std::wstring& path) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    n = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // When too small, n counts the terminator: 300 resizes to 301, and the second pass returns
    // 299.
    if (n < final.size()) break;
    final.resize(n + 1);
  }
  ::CloseHandle(file);
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  return final;
}

}  // namespace plat
