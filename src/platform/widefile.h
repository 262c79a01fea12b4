// C file streams opened for reading by a UTF-16 path (_wfopen), for readers that load whole
// files. On a failure the last error (platform/error.h) holds the reason.
#pragma once
#include <cstdio>

namespace plat {

// Opens `path` ('\' or '/' as separator) for reading in binary mode; null on failure (a folder
// cannot be opened).
std::FILE* OpenFileForRead(const char16_t* path);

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
