// The calling thread's last error (GetLastError / SetLastError) and the text of an error code
// (FormatMessageW from the system's message table). Codes are Windows error codes on every
// platform; the POSIX layer translates errno into them.
#pragma once
#include <string>

namespace plat {

constexpr unsigned kErrorSuccess = 0;
constexpr unsigned kErrorFileNotFound = 2;
constexpr unsigned kErrorPathNotFound = 3;
constexpr unsigned kErrorAccessDenied = 5;
constexpr unsigned kErrorNotEnoughMemory = 8;
constexpr unsigned kErrorInvalidData = 13;
constexpr unsigned kErrorSharingViolation = 32;
constexpr unsigned kErrorDiskFull = 112;
constexpr unsigned kErrorFileExists = 80;
constexpr unsigned kErrorInvalidParameter = 87;
constexpr unsigned kErrorInsufficientBuffer = 122;
constexpr unsigned kErrorInvalidName = 123;
constexpr unsigned kErrorModNotFound = 126;
constexpr unsigned kErrorProcNotFound = 127;
constexpr unsigned kErrorBadExeFormat = 193;
constexpr unsigned kErrorBadFileType = 222;  // not a regular file: a FIFO, socket or device
constexpr unsigned kErrorResourceDataNotFound = 1812;
constexpr unsigned kErrorResourceTypeNotFound = 1813;
constexpr unsigned kErrorResourceNameNotFound = 1814;

unsigned GetLastError();
void SetLastError(unsigned code);

// The system's text for `code` without the trailing line break; "Error <code>" when the
// system has none.
std::u16string FormatErrorMessage(unsigned code);

}  // namespace plat
