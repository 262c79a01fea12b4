// Files on POSIX: UTF-16 paths become UTF-8 '/' paths; the atomic save is mkstemp in the
// target's folder, write, fsync, close and rename.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/paths.h"

namespace plat {
namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The mode the new file gets: the old file's, or what a newly created file would get.
mode_t NewFileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::FILE* OpenFileW(const char16_t* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  return std::fopen(ToNativePath(path).c_str(), mode);
}

bool WriteFileAtomically(const char16_t* path, const void* data, size_t size) {
  if (!path || !*path) return false;
  const std::string target = ToNativePath(path);
  const size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return false;
  // A file name has at most 255 bytes: a long one is shortened in the temporary name.
  std::string temp = folder + "." + base.substr(0, 200) + ".XXXXXX";
  const int fd = SaveFailureInjected(SaveStep::CreateTemp) ? -1 : mkstemp(temp.data());
  if (fd < 0) return false;

  const char* bytes = static_cast<const char*>(data);
  bool ok = fchmod(fd, NewFileMode(target)) == 0;
  if (ok && SaveFailureInjected(SaveStep::Write)) {
    WriteAll(fd, bytes, size / 2);
    ok = false;
  }
  ok = ok && WriteAll(fd, bytes, size);
  ok = ok && !SaveFailureInjected(SaveStep::Flush) && fsync(fd) == 0;
  ok = (close(fd) == 0 && !SaveFailureInjected(SaveStep::Close)) && ok;
  ok = ok && !SaveFailureInjected(SaveStep::Replace) && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace plat
