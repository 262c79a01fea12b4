// C file streams opened for reading by a UTF-16 path (_wfopen), for readers that load whole
// files. On a failure the last error (platform/error.h) holds the reason.
#pragma once
#include <cstdio>

namespace plat {

// What OpenFileForRead opens: regular files only, or pipes too (a FIFO, or the /dev/fd name
// of a shell's process substitution).
enum class ReadSource { kRegularFile, kFileOrPipe };

// Opens `path` ('\' or '/' as separator) for reading in binary mode, without waiting in the
// open (a FIFO that no program writes to opens at once and reads as empty); null on failure: a
// folder, and a device, socket or (unless `source` allows it) pipe (kErrorBadFileType).
std::FILE* OpenFileForRead(const char16_t* path, ReadSource source = ReadSource::kRegularFile);

// True when both paths name one existing file once links are followed (POSIX: the same device
// and inode; Windows: the same volume and file index), so hard links are one file too.
bool IsSameFile(const char16_t* a, const char16_t* b);

// Size of an open file in bytes (the position is left at the start); -1 on failure.
long long FileLength(std::FILE* file);

// Moves to a byte offset from the start; false on failure.
bool SeekFile(std::FILE* file, long long offset);

// The bytes of an open file, mapped into memory read-only instead of copied, for readers that
// look at a whole file once. Mapping may fail (an empty file, a file system that cannot map);
// the reader then reads the file as usual.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Maps the first `length` bytes of the file (its length); false when it cannot.
  bool Map(std::FILE* file, size_t length);
  const unsigned char* Data() const { return static_cast<const unsigned char*>(m_data); }

 private:
  void* m_data = nullptr;
  size_t m_length = 0;
};

}  // namespace plat
