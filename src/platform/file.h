// Files by UTF-16 path: opening for the C runtime streams, and replacing a file's whole
// contents without ever leaving a half-written file in its place.
#pragma once
#include <cstddef>
#include <cstdio>

namespace plat {

// _wfopen: mode as for fopen ("rb", "wb"). Null on failure.
std::FILE* OpenFileW(const char16_t* path, const char* mode);

// Writes `size` bytes as the new contents of the file at `path`: into a temporary file in the
// same folder, flushed to the disk, then put in place of the old file in one step (rename;
// on Windows ReplaceFileW over an existing file, MoveFileExW with write-through for a new one).
// On any failure the old file is left as it was, the temporary file is removed and the result
// is false. Tests make it fail at each step through platform/file_testing.h.
bool WriteFileAtomically(const char16_t* path, const void* data, size_t size);

}  // namespace plat
