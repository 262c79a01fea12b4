/*
 * Reads and sets the calling thread's Win32 last error, and turns an error code into one line of
 * text.
 */
#include "platform/error.h"

#include <windows.h>

#include <string>

namespace plat {

unsigned GetLastError() {
  return ::GetLastError();
}

void SetLastError(unsigned code) {
  ::SetLastError(code);
}

std::u16string FormatErrorMessage(unsigned code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast of &text; LocalFree must release it.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message;
  if (n && text) message.assign(reinterpret_cast<const char16_t*>(text), n);
  if (text) ::LocalFree(text);
  // The system's texts end in a line break.
  while (!message.empty() &&
         (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' '))
    message.pop_back();
  // Also reached when the lookup fails: code 4000000000 without a text gives "Error 4000000000".
  if (message.empty()) {
    const std::string digits = std::to_string(code);
    message = u"Error " + std::u16string(digits.begin(), digits.end());
  }
  return message;
}

}  // namespace plat
