// C file streams opened for reading by a UTF-16 path (_wfopen), for readers that load whole
// files. On a
// failure the last error (platform/error.h) holds the reason.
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

}  // namespace plat
