/*
 * Opens files by UTF-16 path for reading and hands them out as stdio streams, which the length,
 * seek and mapping helpers then take. Paths go through ToNativePath before any system call, and
 * the open and stream helpers report failure through the last-error value. FileView holds at most
 * one mapping and unmaps it when destroyed.
 */
#include "platform/widefile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/error.h"
#include "platform/posix/errno_error.h"
#include "platform/posix/paths.h"

namespace plat {

std::FILE* OpenFileForRead(const char16_t* path, ReadSource source) {
  if (!path || !*path) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  const std::string native = ToNativePath(path);
  // Non-blocking, so that a FIFO or a device cannot hold the caller in open(); only regular
  // files are read. Folders are refused as Windows refuses them.
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno(errno, native);
    return nullptr;
  }
  struct stat info {};
  unsigned refusal = kErrorSuccess;
  if (fstat(fd, &info) != 0)
    refusal = kErrorInvalidData;
  else if (S_ISDIR(info.st_mode))
    refusal = kErrorAccessDenied;
  else if (!S_ISREG(info.st_mode) && !(source == ReadSource::kFileOrPipe && S_ISFIFO(info.st_mode)))
    refusal = kErrorBadFileType;
  // The non-blocking flag was wanted only for open(); left on, reading a pipe with no data yet
  // would fail with EAGAIN instead of waiting.
  const int flags = fcntl(fd, F_GETFL);
  if (refusal == kErrorSuccess && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
    refusal = kErrorInvalidData;
  std::FILE* file = refusal == kErrorSuccess ? fdopen(fd, "rb") : nullptr;
  if (!file) {
    // A successful fdopen hands the descriptor to the stream, so it is closed here only when no
    // stream took it.
    close(fd);
    SetLastError(refusal == kErrorSuccess ? kErrorNotEnoughMemory : refusal);
  }
  return file;
}

bool IsSameFile(const char16_t* a, const char16_t* b) {
  if (!a || !*a || !b || !*b) return false;
  struct stat first {
  }, second{};
  // Device and inode together identify a file, so two spellings, a symbolic link or hard links to
  // it compare equal; a path that stat cannot reach gives false.
  return stat(ToNativePath(a).c_str(), &first) == 0 &&
         stat(ToNativePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

long long FileLength(std::FILE* file) {
  struct stat info {};
  if (!file || fstat(fileno(file), &info) != 0) {
    SetLastErrorFromErrno(errno, "");
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

bool SeekFile(std::FILE* file, long long offset) {
  if (file && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0) return true;
  SetLastErrorFromErrno(errno, "");
  return false;
}

FileView::~FileView() {
  if (m_data) munmap(m_data, m_length);
}

bool FileView::Map(std::FILE* file, size_t length) {
  if (m_data || !file || length == 0) return false;
  int flags = MAP_PRIVATE;
#if defined(MAP_POPULATE)
  flags |= MAP_POPULATE;  // the whole file is about to be read: map every page at once
#endif
  void* data = mmap(nullptr, length, PROT_READ, flags, fileno(file), 0);
  // mmap signals failure with MAP_FAILED, not null; storing it would make the destructor unmap a
  // bad address.
  if (data == MAP_FAILED) return false;
  m_data = data;
  m_length = length;
  return true;
}

}  // namespace plat
