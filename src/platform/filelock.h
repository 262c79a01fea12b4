// A lock between processes that change the same file: held from before a file is read until
// after it is saved, so that two read-modify-write runs on one file take turns.
#pragma once
#include <cstdint>

namespace plat {

class FileChangeLock {
 public:
  FileChangeLock() = default;
  ~FileChangeLock();
  FileChangeLock(const FileChangeLock&) = delete;
  FileChangeLock& operator=(const FileChangeLock&) = delete;

  // Takes the lock for the file at `path` (which need not exist), waiting at most `timeoutMs`
  // milliseconds for another holder to let go. False with the last error set when it cannot
  // be taken (kErrorSharingViolation: still held by another process at the end of the wait).
  // The lock belongs to the name that a save of `path` replaces, whatever the spelling of the
  // path, so that every path to it takes one lock. POSIX: symbolic links are followed first
  // (the save replaces the file a link points to, so a link from another folder and the
  // file's own name take one lock), then the folder of that file is locked (flock), so no file
  // is left behind. Windows: a hidden file "<name>.lock" beside the name, its folder's final
  // path (links, junctions, short names and case resolved) and the file's long name; opened
  // without sharing and deleted when closed. The Windows save replaces a symbolic link itself,
  // so there a link is a name of its own.
  bool Acquire(const char16_t* path, unsigned timeoutMs);

 private:
  intptr_t m_handle = -1;
};

}  // namespace plat
