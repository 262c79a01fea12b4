#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/posix/errno_error.h"
#include "platform/posix/paths.h"

namespace plat {

FileChangeLock::~FileChangeLock() {
  if (m_handle >= 0) close(static_cast<int>(m_handle));
}

bool FileChangeLock::Acquire(const char16_t* path, unsigned timeoutMs) {
  if (!path || !*path || m_handle >= 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // The folder of the name a save replaces: every path to the file (a symbolic link from
  // another folder included) takes the lock of the same folder.
  std::string native = ToNativePath(path);
  if (!FollowLinks(native)) {
    SetLastErrorFromErrno(errno, native);
    return false;
  }
  std::string folder = NativeFolderOf(native);
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno(errno, native);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Taken before close, which may change errno.
    const int error = errno;
    if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      SetLastErrorFromErrno(error, native);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_handle = fd;
  return true;
}

}  // namespace plat
