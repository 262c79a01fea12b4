// Last error and error texts outside Windows: a per-thread code, the system's English texts for
// the codes that this layer reports, and the codes it gives errno values.
#include "platform/error.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/posix/errno_error.h"
#include "platform/posix/paths.h"

namespace plat {
namespace {

// Each thread has its own code, so a failure in one thread never overwrites the code another is
// about to read.
thread_local unsigned t_lastError = kErrorSuccess;

struct ErrorText {
  unsigned code;
  const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kErrorSuccess, u"The operation completed successfully."},
    {kErrorFileNotFound, u"The system cannot find the file specified."},
    {kErrorPathNotFound, u"The system cannot find the path specified."},
    {kErrorAccessDenied, u"Access is denied."},
    {kErrorNotEnoughMemory, u"Not enough memory resources are available to process this command."},
    {kErrorInvalidData, u"The data is invalid."},
    {kErrorSharingViolation,
     u"The process cannot access the file because it is being used by another process."},
    {kErrorFileExists, u"The file exists."},
    {kErrorDiskFull, u"There is not enough space on the disk."},
    {kErrorInvalidParameter, u"The parameter is incorrect."},
    {kErrorInsufficientBuffer, u"The data area passed to a system call is too small."},
    {kErrorInvalidName, u"The filename, directory name, or volume label syntax is incorrect."},
    {kErrorModNotFound, u"The specified module could not be found."},
    {kErrorProcNotFound, u"The specified procedure could not be found."},
    {kErrorBadExeFormat, u"The file is not a valid application."},
    {kErrorBadFileType, u"The file is not a regular file (a FIFO, socket or device)."},
    {kErrorResourceDataNotFound, u"The specified image file did not contain a resource section."},
    {kErrorResourceTypeNotFound, u"The specified resource type cannot be found in the image file."},
    {kErrorResourceNameNotFound, u"The specified resource name cannot be found in the image file."},
};

struct ErrnoCode {
  int error;
  unsigned code;
};

// ENOENT is not here: which code it gets depends on the path (ErrorFromErrno).
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOTDIR, kErrorPathNotFound},
    {ENAMETOOLONG, kErrorPathNotFound},
    {ELOOP, kErrorInvalidName},  // symbolic links that loop
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EROFS, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EWOULDBLOCK, kErrorSharingViolation},  // a lock another process holds
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {EFBIG, kErrorDiskFull},  // past the size the system lets this file grow to
    {ENOMEM, kErrorNotEnoughMemory},
};

// stat follows symbolic links, so a link to a folder counts as a folder. When stat itself fails
// the answer is false, whatever the reason.
bool IsFolder(const std::string& nativePath) {
  struct stat info {};
  return stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// The errno value comes in as an argument because the stat in IsFolder may change errno itself.
// Only ENOENT looks at the path; the other values go through kErrnoCodes.
unsigned ErrorFromErrno(int error, const std::string& nativePath) {
  if (error == ENOENT) {
    const std::string folder = NativeFolderOf(nativePath);
    // A bare name such as "b.txt" has an empty folder part, which stat would reject, so the
    // current folder is tested instead. For "a/b.txt" the folder tested is "a/": if it exists the
    // file is what is missing, otherwise the path is.
    return IsFolder(folder.empty() ? "." : folder) ? kErrorFileNotFound : kErrorPathNotFound;
  }
  for (const ErrnoCode& entry : kErrnoCodes)
    if (entry.error == error) return entry.code;
  return kErrorInvalidData;
}

// A caller can pass errno directly: it is copied into `error` before anything here runs that could
// change it.
void SetLastErrorFromErrno(int error, const std::string& nativePath) {
  SetLastError(ErrorFromErrno(error, nativePath));
}

unsigned GetLastError() {
  return t_lastError;
}

void SetLastError(unsigned code) {
  t_lastError = code;
}

// Never returns an empty text: a code missing from kErrorTexts still gives its number, so 4242
// becomes "Error 4242".
std::u16string FormatErrorMessage(unsigned code) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  const std::string digits = std::to_string(code);
  // to_string gives only ASCII digits, so widening each char to a char16_t is a correct
  // conversion.
  return u"Error " + std::u16string(digits.begin(), digits.end());
}

}  // namespace plat
