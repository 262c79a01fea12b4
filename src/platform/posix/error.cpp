// Last error and error texts outside Windows: a per-thread code and the system's English texts
// for the codes that this layer reports.
#include "platform/error.h"

#include <string>

namespace plat {
namespace {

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

}  // namespace

unsigned GetLastError() {
  return t_lastError;
}

void SetLastError(unsigned code) {
  t_lastError = code;
}

std::u16string FormatErrorMessage(unsigned code) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.code == code) return entry.text;
  const std::string digits = std::to_string(code);
  return u"Error " + std::u16string(digits.begin(), digits.end());
}

}  // namespace plat
