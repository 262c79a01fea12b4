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
// MoveFileExW with replace and write-through on Windows). On any failure the old file is left
// as it was, the temporary file is removed and the result is false.
bool WriteFileAtomically(const char16_t* path, const void* data, size_t size);

// The points at which WriteFileAtomically can fail, in the order it passes them.
enum class SaveStep { CreateTemp, Write, Flush, Close, Replace, Count };

// Tests: the next WriteFileAtomically fails at `step` as if the system had refused it (at
// Write after half of the bytes are written, as a full disk would).
void FailNextSaveAt(SaveStep step);

// For the implementations: true (once) when the test asked `step` to fail.
bool SaveFailureInjected(SaveStep step);

}  // namespace plat
