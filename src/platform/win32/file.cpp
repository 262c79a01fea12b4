// Files on Windows: _wfopen, and the atomic save through a temporary file in the target's
// folder, FlushFileBuffers and MoveFileExW (replace, write-through).
#include "platform/file.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace plat {
namespace {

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

// The temporary name is longer than the target's. Where it passes MAX_PATH both names take the
// long-path form, which only absolute drive paths with backslashes have.
std::wstring LongPathForm(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return L"\\\\?\\" + path;
}

bool IsDriveAbsolute(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

}  // namespace

std::FILE* OpenFileW(const char16_t* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return ::_wfopen(reinterpret_cast<const wchar_t*>(path), wideMode.c_str());
}

bool WriteFileAtomically(const char16_t* path, const void* data, size_t size) {
  if (!path || !*path) return false;
  const std::wstring plain(reinterpret_cast<const wchar_t*>(path));
  constexpr size_t kSuffixLength = 15;  // ".xxxxxxxxyy.tmp"
  const bool longForm = plain.size() + kSuffixLength >= MAX_PATH && IsDriveAbsolute(plain);
  const std::wstring target = longForm ? LongPathForm(plain) : plain;
  // A name of our own beside the target; CREATE_NEW never opens someone else's file.
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temp;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t suffix[32];
    std::swprintf(suffix, 32, L".%08lx%02x.tmp",
                  static_cast<unsigned long>(::GetTickCount() ^ ::GetCurrentProcessId()), attempt);
    temp = target + suffix;
    if (SaveFailureInjected(SaveStep::CreateTemp)) return false;
    file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;

  const char* bytes = static_cast<const char*>(data);
  bool ok = true;
  if (SaveFailureInjected(SaveStep::Write)) {
    WriteAll(file, bytes, size / 2);
    ok = false;
  }
  ok = ok && WriteAll(file, bytes, size);
  ok = ok && !SaveFailureInjected(SaveStep::Flush) && ::FlushFileBuffers(file);
  ok = (::CloseHandle(file) && !SaveFailureInjected(SaveStep::Close)) && ok;
  ok = ok && !SaveFailureInjected(SaveStep::Replace) &&
       ::MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

}  // namespace plat
