#include "platform/widefile.h"

#include <windows.h>

#include <io.h>

#include <cstdio>

namespace plat {

std::FILE* OpenFileForRead(const char16_t* path) {
  if (!path || !*path) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path), L"rb");
  if (!file) return nullptr;
  // Only files on a disk are read: a pipe, console or other device is refused.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    std::fclose(file);
    ::SetLastError(ERROR_BAD_FILE_TYPE);
    return nullptr;
  }
  return file;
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
