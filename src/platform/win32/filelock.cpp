#include "platform/filelock.h"

#include <windows.h>

#include <string>

namespace plat {
namespace {

// The final path of an existing file or folder: symbolic links, junctions and short names
// resolved, the case as the file system keeps it. The path as given when it does not open.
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
    if (n < final.size()) break;
    final.resize(n + 1);
  }
  ::CloseHandle(file);
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  return final;
}

// The name that a save of `path` replaces, spelled one way for every spelling of it: the final
// path of its folder (reached through links, junctions, short names or another case) and the
// file's long name as the folder lists it. The save replaces a symbolic link itself, so a link
// is a name of its own here, and so is each hard link.
std::wstring SavedName(const wchar_t* path) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = ::GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n);
    n = ::GetFullPathNameW(path, n, full.data(), nullptr);
  }
  full.resize(n > 0 && n < full.size() ? n : 0);
  if (full.empty()) full = path;
  const size_t slash = full.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return full;
  std::wstring name = full.substr(slash + 1);
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(full.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    name = found.cFileName;
    ::FindClose(search);
  }
  std::wstring folder = FinalPath(full.substr(0, slash + 1));
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
  return folder + name;
}

}  // namespace

FileChangeLock::~FileChangeLock() {
  if (m_handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

bool FileChangeLock::Acquire(const char16_t* path, unsigned timeoutMs) {
  if (!path || !*path || m_handle != -1) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::wstring lockPath = SavedName(reinterpret_cast<const wchar_t*>(path)) + L".lock";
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
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
        ::GetTickCount() - start >= timeoutMs) {
      ::SetLastError(error);
      return false;
    }
    ::Sleep(10);
  }
}

}  // namespace plat
