// Files on Windows: _wfopen, and the safe save: a temporary file of our own naming beside the
// file (the file a symbolic link points to, for a link), flushed, then put in place by
// ReplaceFileW, which keeps the old file's attributes,
// security descriptor, owner, creation time and streams (MoveFileExW for a file that does not
// exist yet).
#include "platform/file.h"
#include "platform/file_testing.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win32/paths.h"

namespace plat {
namespace {

// Temporary files are "<name>.<8 hex digits>.kftmp" beside the file.
constexpr wchar_t kTempSuffix[] = L".kftmp";
constexpr size_t kTempRandomLength = 8;
constexpr size_t kTempNameExtra = 1 + kTempRandomLength + 6;
// A temporary file whose save was killed is removed by a later save once it is this old (in
// 100 ns units: 10 s) and no save has it open.
constexpr unsigned long long kStaleTempAge = 10ull * 10000000ull;

bool WriteAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The full path in the long-path form ("\\?\C:\...", "\\?\UNC\server\share\..."), which every
// kind of path has once made absolute: drive, UNC or relative.
std::wstring LongPathForm(const std::wstring& path) {
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path;
  const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (written == 0 || written >= n) return path;
  full.resize(written);
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

unsigned long long FileTimeValue(const FILETIME& time) {
  return static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool IsOurTempName(const wchar_t* name, const std::wstring& base) {
  const size_t length = std::wcslen(name);
  if (length != base.size() + kTempNameExtra) return false;
  if (_wcsnicmp(name, base.c_str(), base.size()) != 0 || name[base.size()] != L'.') return false;
  for (size_t i = base.size() + 1; i < base.size() + 1 + kTempRandomLength; ++i)
    if (!std::iswxdigit(name[i])) return false;
  return _wcsicmp(name + length - 6, kTempSuffix) == 0;
}

// Removes the temporary files of earlier saves of this file that were killed before they put
// theirs in place. A save holds its file open without sharing, so DeleteFileW fails on it.
void RemoveStaleTemps(const std::wstring& target) {
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  const std::wstring base = target.substr(folder.size());
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((target + L".*" + kTempSuffix).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime;
  ::GetSystemTimeAsFileTime(&nowTime);
  const unsigned long long now = FileTimeValue(nowTime);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        IsOurTempName(found.cFileName, base) &&
        now - FileTimeValue(found.ftLastWriteTime) >= kStaleTempAge)
      ::DeleteFileW((folder + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// A new file of our own naming beside `target`; CREATE_NEW never opens someone else's file.
HANDLE CreateTemp(const std::wstring& target, std::wstring& temp) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    wchar_t suffix[32];
    std::swprintf(suffix, 32, L".%08lx%ls",
                  static_cast<unsigned long>((::GetTickCount() ^ ::GetCurrentProcessId() << 8) +
                                             attempt * 0x9E3779B1u),
                  kTempSuffix);
    temp = target + suffix;
    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Puts `temp` in place of `target`. The old file's contents go to `backup` first, so that no
// failure can leave neither file under the target's name: where ReplaceFileW stops after moving
// the old file aside, it is moved back.
// A program that has the old file open for a moment (a reader that did not allow deleting it)
// makes ReplaceFileW fail before it changes anything; it is tried again for up to 2 s.
bool Replace(const std::wstring& target, const std::wstring& temp, const std::wstring& backup) {
  DWORD error = ERROR_SUCCESS;
  for (const DWORD start = ::GetTickCount();;) {
    if (::ReplaceFileW(target.c_str(), temp.c_str(), backup.c_str(),
                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      ::DeleteFileW(backup.c_str());
      return true;
    }
    error = ::GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED) ||
        ::GetTickCount() - start >= 2000)
      break;
    ::Sleep(10);
  }
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
    ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  ::SetLastError(error);
  return false;
}

}  // namespace

std::FILE* OpenFileW(const char16_t* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return ::_wfopen(reinterpret_cast<const wchar_t*>(path), wideMode.c_str());
}

bool WriteFileAtomically(const char16_t* path, const void* data, size_t size) {
  if (!path || !*path) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The file a symbolic link names is the one replaced, and the link stays (ReplaceFileW given
  // the link would move the file it points to aside, where it was then deleted as the backup).
  const std::wstring given(reinterpret_cast<const wchar_t*>(path));
  const std::wstring plain = FinalPath(given);
  // The temporary names are longer than the target's: where they pass MAX_PATH, every name
  // takes the long-path form.
  const bool longForm = plain.size() + kTempNameExtra >= MAX_PATH;
  const std::wstring target = longForm ? LongPathForm(plain) : plain;

  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  RemoveStaleTemps(target);
  std::wstring temp;
  if (SaveFailureInjected(SaveStep::CreateTemp)) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const HANDLE file = CreateTemp(target, temp);
  if (file == INVALID_HANDLE_VALUE) return false;

  const char* bytes = static_cast<const char*>(data);
  DWORD error = ERROR_SUCCESS;
  if (SaveFailureInjected(SaveStep::Write)) {
    WriteAll(file, bytes, size / 2);
    error = ERROR_DISK_FULL;
  } else if (!WriteAll(file, bytes, size)) {
    error = ::GetLastError();
  }
  if (error == ERROR_SUCCESS && (SaveFailureInjected(SaveStep::Flush) || !::FlushFileBuffers(file)))
    error = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
  if (!::CloseHandle(file) && error == ERROR_SUCCESS) error = ::GetLastError();
  if (error == ERROR_SUCCESS && SaveFailureInjected(SaveStep::Close)) error = ERROR_WRITE_FAULT;
  if (error == ERROR_SUCCESS) {
    std::wstring backup;
    const HANDLE reserved = exists ? CreateTemp(target, backup) : nullptr;
    if (reserved == INVALID_HANDLE_VALUE) {
      error = ::GetLastError();
    } else {
      if (reserved) ::CloseHandle(reserved);
      if (SaveFailureInjected(SaveStep::Replace))
        error = ERROR_ACCESS_DENIED;
      else if (!(exists ? Replace(target, temp, backup)
                        : ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)))
        error = ::GetLastError();
      // The backup holds the old contents only where the old file is no longer in place.
      if (reserved && error != ERROR_SUCCESS &&
          ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        ::DeleteFileW(backup.c_str());
    }
  }
  if (error != ERROR_SUCCESS) {
    ::DeleteFileW(temp.c_str());
    ::SetLastError(error);
    return false;
  }
  return true;
}

}  // namespace plat
