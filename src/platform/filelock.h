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
  // The lock belongs to the file that a save of `path` replaces, whatever path names it: links
  // are followed first (the save replaces the file a link points to), so a symbolic link from
  // another folder and the file's own name take one lock. POSIX locks the folder of that file
  // (flock), so no file is left behind; Windows holds a hidden file "<name>.lock" beside the
  // file's final path (links, junctions, short names and case resolved), open without sharing
  // and deleted when closed.
  bool Acquire(const char16_t* path, unsigned timeoutMs);

 private:
  intptr_t m_handle = -1;
};

}  // namespace plat
