// The Windows error code for a POSIX error: one table for every call of the POSIX layer that
// reports errno through the last error.
#pragma once
#include <string>

namespace plat {

// The code for `error` (an errno value) from a call on `nativePath`. ENOENT becomes
// kErrorFileNotFound when the path's folder exists and kErrorPathNotFound when it does not, as
// Windows tells a missing file from a missing folder. An error without a code of its own becomes
// kErrorInvalidData.
unsigned ErrorFromErrno(int error, const std::string& nativePath);

// SetLastError(ErrorFromErrno(error, nativePath)).
void SetLastErrorFromErrno(int error, const std::string& nativePath);

}  // namespace plat
