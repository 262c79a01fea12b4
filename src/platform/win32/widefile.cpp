#include "platform/widefile.h"

#include <windows.h>

#include <io.h>

#include <cstdio>

namespace plat {

std::FILE* OpenFileForRead(const char16_t* path, ReadSource source) {
  if (!path || !*path) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path), L"rb");
  if (!file) return nullptr;
  // Only files on a disk are read (and pipes where asked): a console or other device is
  // refused.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_DISK && !(source == ReadSource::kFileOrPipe && type == FILE_TYPE_PIPE)) {
    std::fclose(file);
    ::SetLastError(ERROR_BAD_FILE_TYPE);
    return nullptr;
  }
  return file;
}

namespace {

// The volume and file index of an existing file (links followed); false when it does not open.
bool FileIdentity(const char16_t* path, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(path), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  return known;
}

}  // namespace

bool IsSameFile(const char16_t* a, const char16_t* b) {
  if (!a || !*a || !b || !*b) return false;
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return FileIdentity(a, first) && FileIdentity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

long long FileLength(std::FILE* file) {
  if (!file || _fseeki64(file, 0, SEEK_END) != 0) return -1;
  const long long length = _ftelli64(file);
  if (_fseeki64(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

bool SeekFile(std::FILE* file, long long offset) {
  return file && _fseeki64(file, offset, SEEK_SET) == 0;
}

FileView::~FileView() {
  if (m_data) UnmapViewOfFile(m_data);
}

bool FileView::Map(std::FILE* file, size_t length) {
  if (m_data || !file || length == 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The view keeps the mapping alive; the mapping handle is not needed once the view exists.
  const HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return false;
  m_data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, length);
  CloseHandle(mapping);
  m_length = length;
  return m_data != nullptr;
}

}  // namespace plat
