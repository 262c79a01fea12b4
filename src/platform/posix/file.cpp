// Files on POSIX: UTF-16 paths become UTF-8 '/' paths. The safe save writes a temporary file of
// our own naming in the folder of the file (after following symbolic links), gives it the old
// file's owner and mode, flushes it and renames it over the file while holding a lock on it,
// then flushes the folder.
#include "platform/file.h"
#include "platform/file_testing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "platform/error.h"
#include "platform/posix/errno_error.h"
#include "platform/posix/paths.h"

namespace plat {
namespace {

// Temporary files are ".<name>.<6 letters or digits>.kftmp" beside the file.
constexpr char kTempSuffix[] = ".kftmp";
constexpr size_t kTempRandomLength = 6;
// A temporary file whose save was killed is removed by a later save once it is this old and no
// save holds its lock.
constexpr time_t kStaleTempSeconds = 10;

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

bool IsOurTempName(const std::string& name, const std::string& prefix) {
  const size_t suffix = sizeof kTempSuffix - 1;
  if (name.size() != prefix.size() + kTempRandomLength + suffix) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) return false;
  for (size_t i = prefix.size(); i < prefix.size() + kTempRandomLength; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the temporary files of earlier saves of this file that were killed before they put
// theirs in place: old enough, and not locked by a save that is still running.
void RemoveStaleTemps(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!IsOurTempName(entry->d_name, prefix)) continue;
    const std::string path = folder + entry->d_name;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        now - opened.st_mtime >= kStaleTempSeconds && lstat(path.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

// A new file of our own naming, created with O_EXCL (never someone else's file) and locked for
// as long as it is open. The system applies the umask to `mode` as it always does.
int CreateTemp(const std::string& prefix, mode_t mode, std::string& temp) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = prefix;
    for (size_t i = 0; i < kTempRandomLength; ++i)
      temp += kLetters[random() % (sizeof kLetters - 1)];
    temp += kTempSuffix;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::FILE* OpenFileW(const char16_t* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  return std::fopen(ToNativePath(path).c_str(), mode);
}

bool WriteFileAtomically(const char16_t* path, const void* data, size_t size) {
  if (!path || !*path) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::string target = ToNativePath(path);
  if (!FollowLinks(target)) {
    SetLastErrorFromErrno(errno, target);
    return false;
  }
  const std::string folder = NativeFolderOf(target);
  const std::string base = target.substr(folder.size());
  if (base.empty()) {
    SetLastError(kErrorInvalidName);
    return false;
  }

  // What the file has now is what it keeps: owner, group and mode. A file that nobody may write
  // (no write permission bit) is refused, as Windows refuses a read-only file, also for root.
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    SetLastError(S_ISDIR(old.st_mode) ? kErrorAccessDenied : kErrorBadFileType);
    return false;
  }
  if (exists && ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }

  // A file name has at most 255 bytes: a long one is shortened in the temporary name.
  const std::string prefix = folder + "." + base.substr(0, 200) + ".";
  RemoveStaleTemps(folder, prefix.substr(folder.size()));
  // Private until it has the old file's owner and mode (a reader that opened it earlier would
  // keep reading); a new file gets the mode that the umask gives.
  std::string temp;
  const int fd = SaveFailureInjected(SaveStep::CreateTemp)
                     ? (errno = EACCES, -1)
                     : CreateTemp(prefix, exists ? 0600 : 0666, temp);
  if (fd < 0) {
    SetLastErrorFromErrno(errno, target);
    return false;
  }

  // Each step runs only when the ones before it succeeded; `error` keeps the first failure. A
  // failure that a test injects takes the place of the step.
  int error = 0;
  const auto run = [&](SaveStep at, const auto& action) {
    if (error != 0) return;
    if (SaveFailureInjected(at))
      error = EIO;
    else if (!action())
      error = errno ? errno : EIO;
  };
  struct stat created {};
  if (exists && fstat(fd, &created) == 0 &&
      (created.st_uid != old.st_uid || created.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0)
    error = EPERM;  // the owner cannot be kept: refused rather than changed
  // After chown, which clears the set-id bits.
  if (error == 0 && exists && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  const char* bytes = static_cast<const char*>(data);
  if (error == 0 && SaveFailureInjected(SaveStep::Write)) {
    WriteAll(fd, bytes, size / 2);  // as a full disk would stop it
    error = ENOSPC;
  }
  if (error == 0 && !WriteAll(fd, bytes, size)) error = errno ? errno : EIO;
  run(SaveStep::Flush, [&] { return fsync(fd) == 0; });
  run(SaveStep::Close, [] { return true; });
  // Renamed while still open and locked, so that no other save takes it for a stale one.
  run(SaveStep::Replace, [&] { return rename(temp.c_str(), target.c_str()) == 0; });
  if (error != 0) {
    unlink(temp.c_str());
    close(fd);
    SetLastErrorFromErrno(error, target);
    return false;
  }
  close(fd);
  // Make the rename itself durable.
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace plat
